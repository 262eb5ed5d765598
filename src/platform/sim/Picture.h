// A picture in memory: what a window shows, rendered from its drawing record, and the pixels a
// drawing carries (a copied bitmap, an image list's image). Written out as a binary PPM file
// for debugging and documents.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr::sim {

class Picture {
public:
    // A pixel that lets what is below show through (a masked image's background).
    static constexpr COLORREF kTransparent = 0xFF000000;

    Picture() = default;
    Picture(int width, int height, COLORREF fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }

    // Outside the picture: At gives kTransparent and Set does nothing.
    COLORREF At(int x, int y) const;
    void Set(int x, int y, COLORREF colour);
    void Fill(const RECT& area, COLORREF colour);
    // Copies `source` with its top-left corner at x, y; transparent pixels leave this one's.
    void Draw(const Picture& source, int x, int y);

    // Binary PPM (P6); transparent pixels come out white.
    std::string ToPpm() const;
    bool WritePpm(const std::string& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;  // rows from the top
};

}  // namespace zr::sim

// The drawing records of the desktop: per window, and per memory bitmap for what is drawn on
// it that is not pixels (text, edges).
#pragma once

#include <map>
#include <vector>

#include "platform/sim/DrawingRecord.h"

namespace zr::sim {

class Drawings {
public:
    void Record(HWND window, Drawing drawing);
    void RecordOnBitmap(HGDIOBJ bitmap, Drawing drawing);

    // In the order drawn.
    const std::vector<Drawing>& Of(HWND window) const;
    const std::vector<Drawing>& OnBitmap(HGDIOBJ bitmap) const;
    // The drawings of one kind (TextDrawing, BitmapDrawing, ...), in the order drawn.
    template <typename Kind>
    std::vector<const Kind*> OfKind(HWND window) const {
        std::vector<const Kind*> found;
        for (const Drawing& drawing : Of(window)) {
            if (const Kind* kind = drawing.As<Kind>()) {
                found.push_back(kind);
            }
        }
        return found;
    }

    // A repaint of `area` (device coordinates) draws over what lay entirely inside it.
    void Repaint(HWND window, const RECT& area);
    void Forget(HWND window);
    void ForgetBitmap(HGDIOBJ bitmap);

private:
    std::map<HWND, std::vector<Drawing>> m_windows;
    std::map<HGDIOBJ, std::vector<Drawing>> m_bitmaps;
};

}  // namespace zr::sim

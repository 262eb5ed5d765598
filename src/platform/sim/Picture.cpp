#include "platform/sim/Picture.h"

#include <algorithm>
#include <fstream>

namespace zr::sim {

Picture::Picture(int width, int height, COLORREF fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

COLORREF Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kTransparent;
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void Picture::Set(int x, int y, COLORREF colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = colour;
}

void Picture::Fill(const RECT& area, COLORREF colour) {
    const int left = std::max<int>(area.left, 0);
    const int right = std::min<int>(area.right, m_width);
    const int top = std::max<int>(area.top, 0);
    const int bottom = std::min<int>(area.bottom, m_height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Set(x, y, colour);
        }
    }
}

void Picture::Draw(const Picture& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row) {
        for (int column = 0; column < source.width(); ++column) {
            const COLORREF colour = source.At(column, row);
            if (colour != kTransparent) {
                Set(x + column, y + row, colour);
            }
        }
    }
}

std::string Picture::ToPpm() const {
    std::string out = "P6\n" + std::to_string(m_width) + " " + std::to_string(m_height) + "\n255\n";
    out.reserve(out.size() + m_pixels.size() * 3);
    for (const COLORREF colour : m_pixels) {
        const COLORREF shown = colour == kTransparent ? RGB(255, 255, 255) : colour;
        out.push_back(static_cast<char>(GetRValue(shown)));
        out.push_back(static_cast<char>(GetGValue(shown)));
        out.push_back(static_cast<char>(GetBValue(shown)));
    }
    return out;
}

bool Picture::WritePpm(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string data = ToPpm();
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
}

}  // namespace zr::sim

#include "platform/sim/Drawings.h"

#include <algorithm>

namespace zr::sim {
namespace {

const std::vector<Drawing>& Nothing() {
    static const std::vector<Drawing> nothing;
    return nothing;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

std::vector<std::string> TextDrawing::VisibleLines() const {
    std::vector<std::string> visible;
    for (const TextLine& line : lines) {
        if (line.visibility != LineVisibility::Hidden) {
            visible.push_back(line.text);
        }
    }
    return visible;
}

void Drawings::Record(HWND window, Drawing drawing) {
    m_windows[window].push_back(std::move(drawing));
}

void Drawings::RecordOnBitmap(HGDIOBJ bitmap, Drawing drawing) {
    m_bitmaps[bitmap].push_back(std::move(drawing));
}

const std::vector<Drawing>& Drawings::Of(HWND window) const {
    const auto found = m_windows.find(window);
    return found != m_windows.end() ? found->second : Nothing();
}

const std::vector<Drawing>& Drawings::OnBitmap(HGDIOBJ bitmap) const {
    const auto found = m_bitmaps.find(bitmap);
    return found != m_bitmaps.end() ? found->second : Nothing();
}

void Drawings::Repaint(HWND window, const RECT& area) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end()) {
        return;
    }
    std::erase_if(found->second,
                  [&area](const Drawing& drawing) { return Inside(drawing.deviceBounds, area); });
}

void Drawings::Forget(HWND window) {
    m_windows.erase(window);
}

void Drawings::ForgetBitmap(HGDIOBJ bitmap) {
    m_bitmaps.erase(bitmap);
}

}  // namespace zr::sim

#include "platform/sim/ToolbarPainting.h"

#include "platform/sim/Desktop.h"
#include "platform/sim/DrawingOperations.h"
#include "platform/sim/PaintSession.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

constexpr int kSeparatorWidth = 8;

bool IsSeparator(const ToolbarButton& button) {
    return (button.style & TBSTYLE_SEP) != 0;
}

HIMAGELIST ListFor(const Toolbar& toolbar, int index, const ToolbarButton& button) {
    const HIMAGELIST normal = toolbar.images != nullptr ? toolbar.images : toolbar.bitmapImages;
    if (!(button.state & TBSTATE_ENABLED)) {
        return toolbar.disabledImages != nullptr ? toolbar.disabledImages : normal;
    }
    if (index == toolbar.hotIndex && toolbar.hotImages != nullptr) {
        return toolbar.hotImages;
    }
    return normal;
}

}  // namespace

std::vector<RECT> ToolbarButtonRects(const Toolbar& toolbar) {
    std::vector<RECT> rects;
    int left = 0;
    for (const ToolbarButton& button : toolbar.buttons) {
        if (button.state & TBSTATE_HIDDEN) {
            rects.push_back({left, 0, left, 0});
            continue;
        }
        const int width = IsSeparator(button) ? (button.image > 0 ? button.image : kSeparatorWidth)
                                              : toolbar.buttonSize.cx;
        rects.push_back({left, 0, left + width, toolbar.buttonSize.cy});
        left += width;
    }
    return rects;
}

int ToolbarButtonAt(const Toolbar& toolbar, POINT point) {
    const std::vector<RECT> rects = ToolbarButtonRects(toolbar);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const ToolbarButton& button = toolbar.buttons[i];
        const RECT& rect = rects[i];
        if (!IsSeparator(button) && (button.state & TBSTATE_ENABLED) &&
            !(button.state & TBSTATE_HIDDEN) && point.x >= rect.left && point.x < rect.right &&
            point.y >= rect.top && point.y < rect.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PaintToolbar(Desktop& desktop, HWND hwnd) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPainting(desktop, hwnd, paint);
    const Window* window = desktop.tree().Find(hwnd);
    if (dc == nullptr || window == nullptr) {
        return;
    }
    const Toolbar& toolbar = desktop.toolbars().Of(hwnd);
    const bool flat = (window->style & TBSTYLE_FLAT) != 0;
    const std::vector<RECT> rects = ToolbarButtonRects(toolbar);
    for (std::size_t i = 0; i < toolbar.buttons.size(); ++i) {
        const ToolbarButton& button = toolbar.buttons[i];
        const RECT& rect = rects[i];
        if (IsSeparator(button) || (button.state & TBSTATE_HIDDEN)) {
            continue;
        }
        const int index = static_cast<int>(i);
        const bool down = (button.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        const bool hot = index == toolbar.hotIndex && (button.state & TBSTATE_ENABLED);
        if (down) {
            DrawEdges(desktop, dc, rect, BDR_SUNKENOUTER, BF_RECT);
        } else if (hot || !flat) {
            DrawEdges(desktop, dc, rect, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
        }
        const int shift = down ? 1 : 0;
        const POINT at{rect.left + (toolbar.buttonSize.cx - toolbar.bitmapSize.cx) / 2 + shift,
                       rect.top + (toolbar.buttonSize.cy - toolbar.bitmapSize.cy) / 2 + shift};
        DrawListImage(desktop, dc, ListFor(toolbar, index, button), button.image, at);
    }
    EndPainting(desktop, hwnd, dc);
}

}  // namespace zr::sim

#include "platform/sim/Painting.h"

#include <algorithm>

#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

RECT Union(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void InvalidateWindow(Desktop& desktop, HWND hwnd, const RECT* rect, bool erase, bool children) {
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr || !desktop.tree().IsVisible(hwnd)) {
        return;
    }
    const RECT whole{0, 0, window->client.right - window->client.left,
                     window->client.bottom - window->client.top};
    const RECT area = rect ? *rect : whole;
    window->updateRect = window->updatePending ? Union(window->updateRect, area) : area;
    window->updatePending = true;
    window->eraseNeeded = window->eraseNeeded || erase;
    if (children) {
        for (HWND child : window->children) {
            InvalidateWindow(desktop, child, nullptr, erase, true);
        }
    }
}

void ValidateWindow(Desktop& desktop, HWND hwnd) {
    if (Window* window = desktop.tree().Find(hwnd)) {
        if (window->updatePending || window->internalPaint) {
            ++window->paintCount;
        }
        window->updatePending = false;
        window->internalPaint = false;
        window->eraseNeeded = false;
        window->updateRect = {};
    }
}

void PaintNow(Desktop& desktop, HWND hwnd, bool children) {
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return;
    }
    if (window->updatePending || window->internalPaint) {
        desktop.messages().RunOnWindowThread(hwnd, [&desktop, hwnd] {
            return desktop.messages().Deliver(hwnd, WM_PAINT, 0, 0, kSent);
        });
        ValidateWindow(desktop, hwnd);
    }
    if (children) {
        for (HWND child : desktop.tree().Children(hwnd)) {
            PaintNow(desktop, child, true);
        }
    }
}

bool RedrawWindow(Desktop& desktop, HWND hwnd, const RECT* rect, UINT flags) {
    if (hwnd == nullptr) {
        hwnd = desktop.tree().DesktopWindow();
    }
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const bool children = (flags & RDW_ALLCHILDREN) != 0 && !(flags & RDW_NOCHILDREN);
    if (flags & RDW_INVALIDATE) {
        InvalidateWindow(desktop, hwnd, rect, (flags & RDW_ERASE) != 0, children);
    }
    if (flags & RDW_INTERNALPAINT) {
        window->internalPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        ValidateWindow(desktop, hwnd);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        PaintNow(desktop, hwnd, children || !(flags & RDW_NOCHILDREN));
    }
    return true;
}

}  // namespace zr::sim

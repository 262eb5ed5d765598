#include "platform/sim/WindowPositions.h"

#include <algorithm>
#include <cstdio>

#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Painting.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

constexpr UINT kNoPositionChange =
    SWP_NOSIZE | SWP_NOMOVE | kSwpNoClientSize | kSwpNoClientMove | SWP_NOZORDER;
constexpr UINT kStatusFlags =
    kNoPositionChange | SWP_FRAMECHANGED | SWP_HIDEWINDOW | SWP_SHOWWINDOW;
constexpr UINT kNoClientChange = kSwpNoClientSize | kSwpNoClientMove;

bool IsSpecialInsertAfter(HWND after) {
    return after == HWND_TOP || after == HWND_BOTTOM || after == HWND_TOPMOST ||
           after == HWND_NOTOPMOST;
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

}  // namespace

std::string DescribeRect(const RECT& rect) {
    char text[96];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(rect.left),
                  static_cast<long>(rect.top), static_cast<long>(rect.right),
                  static_cast<long>(rect.bottom));
    return text;
}

WindowPositions::WindowPositions(Desktop& desktop) : m_desktop(desktop) {}

void WindowPositions::FixupFlags(Window& window, WINDOWPOS& pos, const RECT& oldWindow) {
    WindowTree& tree = m_desktop.tree();
    if (window.style & WS_VISIBLE) {
        pos.flags &= ~SWP_SHOWWINDOW;
    } else {
        pos.flags &= ~SWP_HIDEWINDOW;
        if (!(pos.flags & SWP_SHOWWINDOW)) {
            pos.flags |= SWP_NOREDRAW;
        }
    }
    if (Width(oldWindow) == pos.cx && Height(oldWindow) == pos.cy) {
        pos.flags |= SWP_NOSIZE;
    }
    if (oldWindow.left == pos.x && oldWindow.top == pos.y) {
        pos.flags |= SWP_NOMOVE;
    }
    if (!window.IsChildStyle() && !(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
        ((pos.flags & SWP_NOZORDER) ||
         (pos.hwndInsertAfter != HWND_TOPMOST && pos.hwndInsertAfter != HWND_NOTOPMOST))) {
        // Activation brings the window to the top.
        pos.flags &= ~SWP_NOZORDER;
        pos.hwndInsertAfter = HWND_TOP;
    }
    if (pos.flags & SWP_NOZORDER) {
        return;
    }
    const bool topmost = (window.exStyle & WS_EX_TOPMOST) != 0;
    const HWND first = tree.Relative(window.handle, GW_HWNDFIRST);
    const HWND last = tree.Relative(window.handle, GW_HWNDLAST);
    if (pos.hwndInsertAfter == HWND_TOP) {
        if (first == window.handle || (!topmost && tree.Relative(window.handle, GW_HWNDPREV) &&
                                       tree.IsTopmost(tree.Relative(window.handle, GW_HWNDPREV)) &&
                                       window.parent == tree.DesktopWindow())) {
            pos.flags |= SWP_NOZORDER;  // already at the top of its band
        }
    } else if (pos.hwndInsertAfter == HWND_BOTTOM) {
        if (!topmost && last == window.handle) {
            pos.flags |= SWP_NOZORDER;
        }
    } else if (pos.hwndInsertAfter == HWND_TOPMOST) {
        if (topmost && first == window.handle) {
            pos.flags |= SWP_NOZORDER;
        }
    } else if (pos.hwndInsertAfter == HWND_NOTOPMOST) {
        if (!topmost) {
            pos.flags |= SWP_NOZORDER;
        }
    } else if (window.handle == pos.hwndInsertAfter ||
               window.handle == tree.Relative(pos.hwndInsertAfter, GW_HWNDNEXT)) {
        pos.flags |= SWP_NOZORDER;
    }
}

void WindowPositions::SetTopmost(Window& window, bool topmost) {
    const bool was = (window.exStyle & WS_EX_TOPMOST) != 0;
    if (was == topmost || window.parent != m_desktop.tree().DesktopWindow()) {
        return;
    }
    if (topmost) {
        window.exStyle |= WS_EX_TOPMOST;
    } else {
        window.exStyle &= ~WS_EX_TOPMOST;
    }
    m_desktop.JournalChange(m_desktop.tree().Describe(window.handle),
                            was ? "topmost" : "not topmost", topmost ? "topmost" : "not topmost");
    for (HWND other : m_desktop.tree().TopLevelWindows()) {
        Window* owned = m_desktop.tree().Find(other);
        if (owned->owner == window.handle) {
            SetTopmost(*owned, topmost);
            m_desktop.tree().Link(*owned, HWND_TOP);
        }
    }
}

void WindowPositions::KeepOwnedAbove(Window& window) {
    WindowTree& tree = m_desktop.tree();
    if (window.parent != tree.DesktopWindow()) {
        return;
    }
    // An owned window never sits below its owner.
    if (Window* owner = tree.Find(window.owner)) {
        const auto siblings = tree.TopLevelWindows();
        const auto self = std::find(siblings.begin(), siblings.end(), window.handle);
        const auto ownerAt = std::find(siblings.begin(), siblings.end(), owner->handle);
        if (self > ownerAt && ownerAt != siblings.end()) {
            const HWND above = tree.Relative(owner->handle, GW_HWNDPREV);
            tree.Link(window, above ? above : HWND_TOP);
        }
    }
    // And the windows it owns come up with it.
    std::vector<HWND> below;
    bool passed = false;
    for (HWND other : tree.TopLevelWindows()) {
        if (other == window.handle) {
            passed = true;
        } else if (passed && tree.Find(other)->owner == window.handle) {
            below.push_back(other);
        }
    }
    for (HWND owned : below) {
        Window& ownedWindow = *tree.Find(owned);
        const HWND above = tree.Relative(window.handle, GW_HWNDPREV);
        tree.Link(ownedWindow, above ? above : HWND_TOP);
        KeepOwnedAbove(ownedWindow);
    }
}

void WindowPositions::ApplyZOrder(Window& window, HWND insertAfter) {
    WindowTree& tree = m_desktop.tree();
    const bool topLevel = window.parent == tree.DesktopWindow();
    if (topLevel) {
        if (insertAfter == HWND_TOPMOST) {
            SetTopmost(window, true);
        } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
            SetTopmost(window, false);
        } else if (!IsSpecialInsertAfter(insertAfter)) {
            SetTopmost(window, tree.IsTopmost(insertAfter));
        }
    }
    tree.Link(window, insertAfter);
    if (topLevel && insertAfter != HWND_BOTTOM) {
        KeepOwnedAbove(window);
    }
}

bool WindowPositions::SetPosition(WINDOWPOS pos) {
    WindowTree& tree = m_desktop.tree();
    Window* window = tree.Find(pos.hwnd);
    if (window == nullptr || tree.IsDesktop(pos.hwnd)) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const UINT originalFlags = pos.flags;
    if (!(pos.flags & SWP_NOZORDER) && !IsSpecialInsertAfter(pos.hwndInsertAfter)) {
        const Window* after = tree.Find(pos.hwndInsertAfter);
        if (after == nullptr) {
            m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        if (after->parent != window->parent) {
            return true;  // not a sibling: Windows ignores the request
        }
    }
    if (!(pos.flags & SWP_NOMOVE)) {
        pos.x = std::clamp(pos.x, -32768, 32767);
        pos.y = std::clamp(pos.y, -32768, 32767);
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        pos.cx = std::clamp(pos.cx, 0, 32767);
        pos.cy = std::clamp(pos.cy, 0, 32767);
    }

    // Ask.
    if (!(pos.flags & SWP_NOSENDCHANGING)) {
        m_desktop.messages().Deliver(pos.hwnd, WM_WINDOWPOSCHANGING, 0,
                                     reinterpret_cast<LPARAM>(&pos), kSent);
        window = tree.Find(pos.hwnd);
        if (window == nullptr) {
            return false;
        }
    }
    const RECT oldWindow = window->window;
    const RECT oldClient = window->client;
    RECT newWindow = oldWindow;
    if (!(pos.flags & SWP_NOMOVE)) {
        newWindow = {pos.x, pos.y, pos.x + Width(oldWindow), pos.y + Height(oldWindow)};
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        newWindow.right = newWindow.left + pos.cx;
        newWindow.bottom = newWindow.top + pos.cy;
    }
    if (pos.flags & SWP_NOMOVE) {
        pos.x = oldWindow.left;
        pos.y = oldWindow.top;
    }
    if (pos.flags & SWP_NOSIZE) {
        pos.cx = Width(oldWindow);
        pos.cy = Height(oldWindow);
    }
    FixupFlags(*window, pos, oldWindow);

    // The client area: the window is asked when its size or frame changes.
    pos.flags |= kSwpNoClientSize | kSwpNoClientMove;
    RECT newClient{oldClient.left + newWindow.left - oldWindow.left,
                   oldClient.top + newWindow.top - oldWindow.top,
                   oldClient.right + newWindow.left - oldWindow.left,
                   oldClient.bottom + newWindow.top - oldWindow.top};
    if ((pos.flags & (SWP_FRAMECHANGED | SWP_NOSIZE)) != SWP_NOSIZE) {
        NCCALCSIZE_PARAMS params{};
        WINDOWPOS copy = pos;
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &copy;
        m_desktop.messages().Deliver(pos.hwnd, WM_NCCALCSIZE, TRUE,
                                     reinterpret_cast<LPARAM>(&params), kSent);
        window = tree.Find(pos.hwnd);
        if (window == nullptr) {
            return false;
        }
        newClient = params.rgrc[0];
    }
    if (newClient.left != oldClient.left || newClient.top != oldClient.top) {
        pos.flags &= ~kSwpNoClientMove;
    }
    if (Width(newClient) != Width(oldClient) || Height(newClient) != Height(oldClient)) {
        pos.flags &= ~kSwpNoClientSize;
    }

    // Change.
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    window->window = newWindow;
    window->client = newClient;
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        window->normalRect = newWindow;
    }
    if (pos.flags & SWP_SHOWWINDOW) {
        window->style |= WS_VISIBLE;
    } else if (pos.flags & SWP_HIDEWINDOW) {
        window->style &= ~WS_VISIBLE;
    }
    if (!(pos.flags & SWP_NOZORDER)) {
        ApplyZOrder(*window, pos.hwndInsertAfter);
    }
    const std::string target = tree.Describe(pos.hwnd);
    if (wasVisible != ((window->style & WS_VISIBLE) != 0)) {
        m_desktop.JournalChange(target, wasVisible ? "visible" : "hidden",
                                wasVisible ? "hidden" : "visible");
    }
    if (!(pos.flags & SWP_NOSIZE) || !(pos.flags & SWP_NOMOVE)) {
        m_desktop.JournalChange(target, DescribeRect(oldWindow), DescribeRect(newWindow));
    }
    if (pos.flags & SWP_SHOWWINDOW ||
        (!(pos.flags & kSwpNoClientSize) && (window->style & WS_VISIBLE))) {
        InvalidateWindow(m_desktop, pos.hwnd, nullptr, true, true);
    }

    // Activate.
    if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
        if (window->IsChildStyle()) {
            m_desktop.messages().Deliver(pos.hwnd, WM_CHILDACTIVATE, 0, 0, kSent);
        } else if (!(window->style & WS_MINIMIZE)) {
            m_desktop.activation().SetForeground(pos.hwnd, false);
        }
        window = tree.Find(pos.hwnd);
        if (window == nullptr) {
            return true;
        }
    }

    // Notify.
    if ((pos.flags & kStatusFlags) != kNoPositionChange &&
        !((originalFlags & kNoClientChange) == kNoClientChange &&
          (originalFlags & SWP_SHOWWINDOW))) {
        pos.x = window->window.left;
        pos.y = window->window.top;
        pos.cx = Width(window->window);
        pos.cy = Height(window->window);
        m_desktop.messages().Deliver(pos.hwnd, WM_WINDOWPOSCHANGED, 0,
                                     reinterpret_cast<LPARAM>(&pos), kSent);
    }
    return true;
}

RECT WindowPositions::MaximizedArea(HWND hwnd) {
    const Window* window = m_desktop.tree().Find(hwnd);
    const SystemMetrics& metrics = m_desktop.metrics();
    const Monitor& monitor = metrics.MonitorFor(m_desktop.tree().ScreenWindowRect(hwnd));
    if (window != nullptr && (window->style & WS_MAXIMIZEBOX) &&
        (window->style & WS_CAPTION) == WS_CAPTION && !(window->style & WS_CHILD)) {
        return metrics.WorkArea(monitor);
    }
    return monitor.area;
}

MINMAXINFO WindowPositions::MinMaxInfo(HWND hwnd) {
    const Window* window = m_desktop.tree().Find(hwnd);
    MINMAXINFO info{};
    if (window == nullptr) {
        return info;
    }
    const SystemMetrics& metrics = m_desktop.metrics();
    DWORD style = window->style;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        style &= ~WS_BORDER;  // the caption's own border is not part of the frame outside
    }
    const RECT insets = metrics.NonClientInsets(style, window->exStyle, false);
    const int xInset = insets.left;
    const int yInset = insets.top;
    const RECT parentArea = window->parent == m_desktop.tree().DesktopWindow()
                                ? metrics.Primary().area
                                : m_desktop.tree().Find(window->parent)->client;
    info.ptReserved = {window->window.left, window->window.top};
    info.ptMaxSize = {Width(parentArea) + 2 * xInset, Height(parentArea) + 2 * yInset};
    if (window->style & (WS_DLGFRAME | WS_BORDER)) {
        info.ptMinTrackSize = {metrics.Get(SM_CXMINTRACK), metrics.Get(SM_CYMINTRACK)};
    } else {
        info.ptMinTrackSize = {2 * xInset, 2 * yInset};
    }
    info.ptMaxTrackSize = {metrics.Get(SM_CXMAXTRACK), metrics.Get(SM_CYMAXTRACK)};
    info.ptMaxPosition = {-xInset, -yInset};
    if (window->maxPosition.x != -1 || window->maxPosition.y != -1) {
        info.ptMaxPosition = window->maxPosition;
    }
    m_desktop.messages().Deliver(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), kSent);

    // Values the window left alone follow its monitor.
    const RECT maximized = MaximizedArea(hwnd);
    const RECT primary = metrics.Primary().area;
    if (info.ptMaxSize.x == Width(primary) + 2 * xInset &&
        info.ptMaxSize.y == Height(primary) + 2 * yInset) {
        info.ptMaxSize = {Width(maximized) + 2 * xInset, Height(maximized) + 2 * yInset};
    }
    if (info.ptMaxPosition.x == -xInset && info.ptMaxPosition.y == -yInset) {
        info.ptMaxPosition = {maximized.left - xInset, maximized.top - yInset};
    }
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    return info;
}

}  // namespace zr::sim

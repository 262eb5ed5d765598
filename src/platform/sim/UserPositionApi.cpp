// The seam's functions for show states, positions, placement, z-order and painting on the
// simulated desktop. Changes to another thread's window are carried out by that thread.
#include <functional>
#include <vector>

#include "platform/User.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Integrity.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Painting.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/ShowStates.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

namespace {

// A change of a window's show state or position runs on the thread that owns the window. An
// elevated program's window refuses it from a program without elevation; another program's hung
// window takes it only when it answers again: an asynchronous request is queued to it and the
// call returns at once, any other call waits for it.
BOOL ChangeOnOwnerThread(SeamCall& call, HWND hwnd, bool asynchronous,
                         const std::function<LRESULT()>& change) {
    sim::Desktop& desktop = call.desktop();
    const sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    if (desktop.integrity().Refuses(hwnd)) {
        return call.Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
    }
    if (window->foreign && window->hung &&
        desktop.threads().Current().kind != sim::SimThread::Kind::Foreign) {
        if (asynchronous) {
            desktop.foreignWindows().Defer(hwnd, [change] { change(); });
            return TRUE;
        }
        if (!desktop.foreignWindows().WaitUntilAnswering(hwnd)) {
            return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
        }
    }
    return static_cast<BOOL>(desktop.messages().RunOnWindowThread(hwnd, change));
}

BOOL ShowOnOwnerThread(SeamCall& call, HWND hwnd, int command) {
    sim::Desktop& desktop = call.desktop();
    return ChangeOnOwnerThread(call, hwnd, false, [&desktop, hwnd, command] {
        return static_cast<LRESULT>(desktop.showStates().Show(hwnd, command));
    });
}

BOOL PositionOnOwnerThread(SeamCall& call, const WINDOWPOS& pos) {
    sim::Desktop& desktop = call.desktop();
    if (desktop.tree().IsDesktop(pos.hwnd)) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    return ChangeOnOwnerThread(
        call, pos.hwnd, (pos.flags & SWP_ASYNCWINDOWPOS) != 0,
        [&desktop, pos] { return static_cast<LRESULT>(desktop.positions().SetPosition(pos)); });
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    SeamCall call("ShowWindow");
    return ShowOnOwnerThread(call, hwnd, command);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    SeamCall call("SetWindowPos");
    return PositionOnOwnerThread(call, {hwnd, insertAfter, x, y, cx, cy, flags});
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    SeamCall call("MoveWindow");
    return PositionOnOwnerThread(call,
                                 {hwnd, nullptr, x, y, width, height,
                                  SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW)});
}

BOOL BringWindowToTop(HWND hwnd) {
    SeamCall call("BringWindowToTop");
    return PositionOnOwnerThread(call, {hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE});
}

BOOL CloseWindow(HWND hwnd) {
    SeamCall call("CloseWindow");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr || window->IsChildStyle()) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    ShowOnOwnerThread(call, hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    SeamCall call("IsIconic");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    SeamCall call("IsZoomed");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    return window != nullptr && (window->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    SeamCall call("GetWindowPlacement");
    if (placement == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    return call.desktop().showStates().GetPlacement(hwnd, *placement) ? TRUE : FALSE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    SeamCall call("SetWindowPlacement");
    sim::Desktop& desktop = call.desktop();
    if (placement == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (desktop.tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    if (placement->length != sizeof(WINDOWPLACEMENT)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const WINDOWPLACEMENT record = *placement;
    return ChangeOnOwnerThread(
        call, hwnd, (record.flags & WPF_ASYNCWINDOWPLACEMENT) != 0, [&desktop, hwnd, record] {
            return static_cast<LRESULT>(desktop.showStates().SetPlacement(hwnd, record));
        });
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    SeamCall call("GetWindowRect");
    if (call.desktop().tree().Find(hwnd) == nullptr || rect == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    *rect = call.desktop().tree().ScreenWindowRect(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    SeamCall call("GetClientRect");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr || rect == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    *rect = {0, 0, window->client.right - window->client.left,
             window->client.bottom - window->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    SeamCall call("ClientToScreen");
    if (call.desktop().tree().Find(hwnd) == nullptr || point == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    const POINT origin = call.desktop().tree().ClientOrigin(hwnd);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    SeamCall call("ScreenToClient");
    if (call.desktop().tree().Find(hwnd) == nullptr || point == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    const POINT origin = call.desktop().tree().ClientOrigin(hwnd);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    SeamCall call("AdjustWindowRectEx");
    if (rect == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const RECT insets = call.desktop().metrics().NonClientInsets(style, exStyle, menu != FALSE);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    SeamCall call("UpdateWindow");
    if (call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    sim::PaintNow(call.desktop(), hwnd, true);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    SeamCall call("InvalidateRect");
    return sim::RedrawWindow(
               call.desktop(), hwnd, rect,
               RDW_INVALIDATE | (erase ? RDW_ERASE : 0) | (hwnd == nullptr ? RDW_ALLCHILDREN : 0))
               ? TRUE
               : FALSE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN /*region*/, UINT flags) {
    SeamCall call("RedrawWindow");
    return sim::RedrawWindow(call.desktop(), hwnd, rect, flags) ? TRUE : FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    SeamCall call("GetWindow");
    if (call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    if (relation > GW_CHILD && relation != GW_ENABLEDPOPUP) {
        return call.Fail<HWND>(ERROR_INVALID_PARAMETER, nullptr);
    }
    return call.desktop().tree().Relative(hwnd, relation);
}

HWND GetTopWindow(HWND hwnd) {
    SeamCall call("GetTopWindow");
    sim::WindowTree& tree = call.desktop().tree();
    if (hwnd == nullptr) {
        hwnd = tree.DesktopWindow();
    }
    if (tree.Find(hwnd) == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return tree.Relative(hwnd, GW_CHILD);
}

HWND GetParent(HWND hwnd) {
    SeamCall call("GetParent");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    // A pop-up's "parent" is its owner; a child's is its parent; others have none.
    if (window->style & WS_POPUP) {
        return window->owner;
    }
    if (window->style & WS_CHILD) {
        return window->parent;
    }
    return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    SeamCall call("IsChild");
    return call.desktop().tree().IsDescendant(parent, hwnd) ? TRUE : FALSE;
}

HWND SetParent(HWND child, HWND newParent) {
    SeamCall call("SetParent");
    sim::Desktop& desktop = call.desktop();
    sim::WindowTree& tree = desktop.tree();
    const HWND parent = newParent ? newParent : tree.DesktopWindow();
    if (tree.Find(child) == nullptr || tree.Find(parent) == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    if (parent == child || tree.IsDescendant(child, parent)) {
        return call.Fail<HWND>(ERROR_INVALID_PARAMETER, nullptr);
    }
    return reinterpret_cast<HWND>(desktop.messages().RunOnWindowThread(child, [&] {
        const bool wasVisible = desktop.showStates().Show(child, SW_HIDE);
        sim::Window* window = tree.Find(child);
        if (window == nullptr) {
            return LRESULT{0};
        }
        const HWND oldParent = window->parent;
        tree.Unlink(*window);
        window->parent = parent;
        tree.Link(*window, HWND_TOP);
        desktop.positions().SetPosition(
            {child, HWND_TOP, window->window.left, window->window.top, 0, 0, SWP_NOSIZE});
        if (wasVisible) {
            desktop.showStates().Show(child, SW_SHOW);
        }
        return reinterpret_cast<LRESULT>(oldParent);
    }));
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
    SeamCall call("EnumWindows");
    if (callback == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::vector<HWND> windows = call.desktop().tree().TopLevelWindows();
    for (HWND hwnd : windows) {
        if (call.desktop().tree().Find(hwnd) != nullptr && !callback(hwnd, param)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
    SeamCall call("EnumChildWindows");
    sim::WindowTree& tree = call.desktop().tree();
    if (callback == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const std::vector<HWND> windows = tree.Descendants(parent ? parent : tree.DesktopWindow());
    for (HWND hwnd : windows) {
        if (tree.Find(hwnd) != nullptr && !callback(hwnd, param)) {
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace zr

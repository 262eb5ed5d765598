#include "platform/sim/WindowLifecycle.h"

#include "platform/sim/Activation.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/Menus.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/ShowStates.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/Timers.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

bool IsDefault(int coordinate) {
    return coordinate == CW_USEDEFAULT || coordinate == 0x8000;
}

}  // namespace

WindowLifecycle::WindowLifecycle(Desktop& desktop) : m_desktop(desktop) {}

HWND WindowLifecycle::Create(const CREATESTRUCTA& request) {
    WindowTree& tree = m_desktop.tree();
    Messages& messages = m_desktop.messages();
    SimThread& self = m_desktop.threads().Current();
    CREATESTRUCTA cs = request;
    const bool childStyle = (cs.style & (WS_CHILD | WS_POPUP)) == WS_CHILD;

    HWND parent = tree.DesktopWindow();
    HWND owner = nullptr;
    if (cs.hwndParent != nullptr && !tree.IsDesktop(cs.hwndParent)) {
        if (tree.Find(cs.hwndParent) == nullptr) {
            m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (childStyle) {
            parent = cs.hwndParent;
        } else {
            owner = tree.Root(cs.hwndParent);
        }
    } else if (childStyle) {
        m_desktop.SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    std::shared_ptr<const WindowClass> windowClass =
        m_desktop.classes().Find(cs.lpszClass, cs.hInstance);
    if (windowClass == nullptr) {
        m_desktop.SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!childStyle && cs.hMenu != nullptr && !m_desktop.menus().IsMenu(cs.hMenu)) {
        m_desktop.SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }

    // Default coordinates.
    if (cs.style & (WS_CHILD | WS_POPUP)) {
        if (IsDefault(cs.x)) {
            cs.x = cs.y = 0;
        }
        if (IsDefault(cs.cx)) {
            cs.cx = cs.cy = 0;
        }
    } else {
        const RECT work = m_desktop.metrics().WorkArea(m_desktop.metrics().Primary());
        if (IsDefault(cs.x)) {
            cs.x = work.left;
            cs.y = work.top;
        }
        if (IsDefault(cs.cx)) {
            cs.cx = (work.right - work.left) * 3 / 4 - cs.x;
            cs.cy = (work.bottom - work.top) * 3 / 4 - cs.y;
        } else if (IsDefault(cs.cy)) {
            cs.cy = (work.bottom - work.top) * 3 / 4 - cs.y;
        }
    }

    auto record = std::make_unique<Window>();
    record->windowClass = windowClass;
    record->procedure = windowClass->procedure;
    record->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    record->exStyle = cs.dwExStyle;
    if (!childStyle) {
        record->style |= WS_CLIPSIBLINGS;
        if (!(record->style & WS_POPUP)) {
            record->style |= WS_CAPTION;
            record->needSize = true;
        }
        if ((record->style & (WS_DLGFRAME | WS_THICKFRAME)) &&
            !(record->style & (WS_CHILD | WS_POPUP))) {
            record->exStyle |= WS_EX_WINDOWEDGE;
        }
        record->menu = cs.hMenu;
    } else {
        record->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
    }
    record->parent = parent;
    record->owner = owner;
    record->instance = cs.hInstance;
    record->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    record->threadId = self.id;
    record->processId = self.processId;
    record->normalRect = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    Window& created = tree.Add(std::move(record));
    const HWND hwnd = created.handle;
    tree.Link(created, childStyle ? HWND_BOTTOM : HWND_TOP);
    m_desktop.recorder().OnWindowCreated(hwnd);

    int cx = cs.cx;
    int cy = cs.cy;
    if ((cs.style & WS_THICKFRAME) || !(cs.style & (WS_POPUP | WS_CHILD))) {
        const MINMAXINFO info = m_desktop.positions().MinMaxInfo(hwnd);
        cx = std::max<int>(std::min<int>(cx, info.ptMaxTrackSize.x), info.ptMinTrackSize.x);
        cy = std::max<int>(std::min<int>(cy, info.ptMaxTrackSize.y), info.ptMinTrackSize.y);
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    if (Window* window = tree.Find(hwnd)) {
        window->window = {cs.x, cs.y, cs.x + cx, cs.y + cy};
        window->client = window->window;
    }

    auto fail = [&]() -> HWND {
        if (tree.Find(hwnd) != nullptr) {
            Release(hwnd);
        }
        return nullptr;
    };
    if (!messages.Deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs), kSent)) {
        return fail();
    }
    Window* window = tree.Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    // WM_NCCALCSIZE with wParam FALSE takes the rectangle in screen coordinates.
    const POINT origin = tree.ClientOrigin(parent);
    RECT client = window->window;
    client.left += origin.x;
    client.right += origin.x;
    client.top += origin.y;
    client.bottom += origin.y;
    messages.Deliver(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client), kSent);
    window = tree.Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    window->client = {client.left - origin.x, client.top - origin.y, client.right - origin.x,
                      client.bottom - origin.y};
    if (messages.Deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), kSent) == -1) {
        return fail();
    }
    window = tree.Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    window->createdOk = true;
    m_desktop.JournalChange(tree.Describe(hwnd), "", "created");
    if (!window->needSize) {
        const RECT size = window->client;
        messages.Deliver(hwnd, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(static_cast<WORD>(size.right - size.left),
                                    static_cast<WORD>(size.bottom - size.top)),
                         kSent);
        messages.Deliver(hwnd, WM_MOVE, 0,
                         MAKELPARAM(static_cast<WORD>(size.left), static_cast<WORD>(size.top)),
                         kSent);
    }
    window = tree.Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    const DWORD minMax = window->style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (minMax != 0) {
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        RECT position{};
        UINT flags = m_desktop.showStates().MinMaximize(
            hwnd, (minMax & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE, position);
        flags |= SWP_FRAMECHANGED;
        if (!(cs.style & WS_VISIBLE) || (cs.style & WS_CHILD) || self.active != nullptr) {
            flags |= SWP_NOACTIVATE;
        }
        m_desktop.positions().SetPosition({hwnd, nullptr, position.left, position.top,
                                           position.right - position.left,
                                           position.bottom - position.top, flags});
    }
    window = tree.Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    if (childStyle && !(window->exStyle & WS_EX_NOPARENTNOTIFY)) {
        messages.Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(window->id)),
                      reinterpret_cast<LPARAM>(hwnd));
        if (tree.Find(hwnd) == nullptr) {
            return nullptr;
        }
    }
    if (cs.style & WS_VISIBLE) {
        int show = SW_SHOW;
        if (!(cs.style & WS_MAXIMIZE) && (cs.style & WS_MINIMIZE)) {
            show = SW_SHOWMINIMIZED;
        }
        m_desktop.showStates().Show(hwnd, show);
    }
    return tree.Find(hwnd) ? hwnd : nullptr;
}

bool WindowLifecycle::Destroy(HWND hwnd) {
    WindowTree& tree = m_desktop.tree();
    Window* window = tree.Find(hwnd);
    if (window == nullptr || tree.IsDesktop(hwnd)) {
        m_desktop.SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE
                                                 : ERROR_ACCESS_DENIED);
        return false;
    }
    SimThread& self = m_desktop.threads().Current();
    if (window->threadId != self.id) {
        m_desktop.SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (window->destroying) {
        return true;
    }
    window->destroying = true;
    const bool isChild = (window->style & WS_CHILD) != 0;
    if (isChild && !(window->exStyle & WS_EX_NOPARENTNOTIFY)) {
        m_desktop.messages().Send(window->parent, WM_PARENTNOTIFY,
                                  MAKEWPARAM(WM_DESTROY, static_cast<WORD>(window->id)),
                                  reinterpret_cast<LPARAM>(hwnd));
    }
    window = tree.Find(hwnd);
    if (window == nullptr) {
        return true;
    }
    if (window->style & WS_VISIBLE) {
        if (isChild) {
            m_desktop.showStates().Show(hwnd, SW_HIDE);
        } else {
            m_desktop.positions().SetPosition(
                {hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW});
        }
    }
    if (tree.Find(hwnd) == nullptr) {
        return true;
    }
    if (!isChild) {
        // Owned windows go first; those of other threads just lose their owner.
        bool destroyedOne = true;
        while (destroyedOne) {
            destroyedOne = false;
            for (HWND other : tree.TopLevelWindows()) {
                Window* owned = tree.Find(other);
                if (owned == nullptr || owned->owner != hwnd) {
                    continue;
                }
                if (owned->threadId == self.id) {
                    if (!owned->destroying) {
                        Destroy(other);
                        destroyedOne = true;
                        break;
                    }
                } else {
                    owned->owner = nullptr;
                }
            }
        }
    }
    if (tree.Find(hwnd) == nullptr) {
        return true;
    }
    const std::string description = tree.Describe(hwnd);
    SendDestroyMessages(hwnd);
    if (tree.Find(hwnd) == nullptr) {
        return true;
    }
    Release(hwnd);
    m_desktop.JournalChange(description, "created", "destroyed");
    return true;
}

void WindowLifecycle::SendDestroyMessages(HWND hwnd) {
    SimThread& self = m_desktop.threads().Current();
    if (hwnd == self.active) {
        m_desktop.activation().ActivateOther(hwnd);
    }
    if (m_desktop.tree().Find(hwnd) == nullptr) {
        return;
    }
    m_desktop.messages().Deliver(hwnd, WM_DESTROY, 0, 0, kSent);
    if (m_desktop.tree().Find(hwnd) == nullptr) {
        return;
    }
    for (HWND child : m_desktop.tree().Children(hwnd)) {
        if (Window* window = m_desktop.tree().Find(child)) {
            window->destroying = true;
            SendDestroyMessages(child);
        }
    }
}

void WindowLifecycle::Release(HWND hwnd) {
    for (HWND child : m_desktop.tree().Children(hwnd)) {
        if (m_desktop.tree().Find(child) != nullptr) {
            Release(child);
        }
    }
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return;
    }
    m_desktop.tree().Unlink(*window);
    m_desktop.messages().Deliver(hwnd, WM_NCDESTROY, 0, 0, kSent);
    window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return;
    }
    if (!window->IsChildStyle() && window->menu != nullptr) {
        m_desktop.menus().Destroy(window->menu);
    }
    Forget(hwnd);
    m_desktop.tree().Remove(hwnd);
}

void WindowLifecycle::Forget(HWND hwnd) {
    m_desktop.timers().KillAllFor(hwnd);
    m_desktop.deviceContexts().ForgetWindow(hwnd);
    m_desktop.drawings().Forget(hwnd);
    m_desktop.activation().Forget(hwnd);
    for (SimThread* thread : m_desktop.threads().All()) {
        thread->queue.ForgetWindow(hwnd);
    }
    m_desktop.recorder().Unwatch(hwnd);
}

void WindowLifecycle::Discard(HWND hwnd) {
    for (HWND child : m_desktop.tree().Children(hwnd)) {
        Discard(child);
    }
    for (HWND other : m_desktop.tree().TopLevelWindows()) {
        if (Window* owned = m_desktop.tree().Find(other); owned && owned->owner == hwnd) {
            owned->owner = nullptr;
        }
    }
    if (m_desktop.tree().Find(hwnd) != nullptr) {
        Forget(hwnd);
        m_desktop.tree().Remove(hwnd);
    }
}

HWND WindowLifecycle::CreateForeign(std::unique_ptr<Window> window, HWND insertAfter) {
    Window& created = m_desktop.tree().Add(std::move(window));
    created.createdOk = true;
    m_desktop.tree().Link(created, insertAfter);
    return created.handle;
}

}  // namespace zr::sim

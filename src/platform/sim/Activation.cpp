#include "platform/sim/Activation.h"

#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {

Activation::Activation(Desktop& desktop) : m_desktop(desktop) {}

bool Activation::CanActivate(HWND hwnd) const {
    const Window* window = m_desktop.tree().Find(hwnd);
    // The system never picks a window that does not take activation by itself.
    return window != nullptr && (window->style & WS_VISIBLE) && !window->IsChildStyle() &&
           !(window->style & WS_DISABLED) && !(window->exStyle & WS_EX_NOACTIVATE);
}

bool Activation::SetForeground(HWND hwnd, bool mouse) {
    WindowTree& tree = m_desktop.tree();
    if (hwnd != nullptr) {
        if (tree.Find(hwnd) == nullptr || tree.IsDesktop(hwnd)) {
            m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        hwnd = tree.Root(hwnd);
    }
    SimThread& self = m_desktop.threads().Current();
    const HWND previous = m_foreground;
    SimThread* newThread = hwnd ? m_desktop.threads().Find(tree.Find(hwnd)->threadId) : nullptr;
    if (previous == hwnd) {
        if (newThread == &self && self.active != hwnd) {
            SetActive(hwnd, nullptr, mouse, true);
        }
        return true;
    }
    m_foreground = hwnd;
    m_foregroundThread = newThread ? newThread->id : 0;
    m_desktop.JournalChange("foreground", previous ? tree.Describe(previous) : "(none)",
                            hwnd ? tree.Describe(hwnd) : "(none)");
    const Window* old = tree.Find(previous);
    SimThread* oldThread = old ? m_desktop.threads().Find(old->threadId) : nullptr;
    const DWORD newThreadId = newThread ? newThread->id : 0;
    const DWORD oldThreadId = oldThread ? oldThread->id : 0;
    if (oldThread != nullptr && oldThread != newThread) {
        if (oldThread == &self) {
            SetActive(nullptr, nullptr, mouse, true, newThreadId);
        } else {
            m_desktop.messages().RunOnThreadLater(*oldThread, [this, mouse, newThreadId] {
                SetActive(nullptr, nullptr, mouse, true, newThreadId);
                return LRESULT{0};
            });
        }
    }
    if (newThread == nullptr) {
        return true;
    }
    if (newThread == &self) {
        return SetActive(hwnd, nullptr, mouse, true, oldThreadId);
    }
    m_desktop.messages().RunOnThreadLater(*newThread, [this, hwnd, mouse, oldThreadId] {
        if (m_foreground == hwnd && m_desktop.tree().Find(hwnd) != nullptr) {
            SetActive(hwnd, nullptr, mouse, true, oldThreadId);
        }
        return LRESULT{0};
    });
    return true;
}

bool Activation::SetActive(HWND hwnd, HWND* previousOut, bool mouse, bool focus,
                           DWORD otherThreadId) {
    WindowTree& tree = m_desktop.tree();
    Messages& messages = m_desktop.messages();
    SimThread& thread = m_desktop.threads().Current();
    HWND previous = thread.active;
    if (previousOut != nullptr) {
        *previousOut = previous;
    }
    if (previous == hwnd) {
        return true;
    }
    if (const Window* old = tree.Find(previous)) {
        const WORD iconic = (old->style & WS_MINIMIZE) ? 1 : 0;
        messages.Deliver(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd), kSent);
        messages.Deliver(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, iconic),
                         reinterpret_cast<LPARAM>(hwnd), kSent);
    }
    previous = thread.active;
    if (previous == hwnd) {
        return true;  // a handler made it active meanwhile
    }
    thread.active = hwnd;
    if (thread.id == m_foregroundThread && m_foreground != hwnd) {
        // The foreground window is the foreground thread's active window.
        m_desktop.JournalChange("foreground", m_foreground ? tree.Describe(m_foreground) : "(none)",
                                hwnd ? tree.Describe(hwnd) : "(none)");
        m_foreground = hwnd;
    }
    if (hwnd != nullptr) {
        if (tree.Find(hwnd) == nullptr) {
            thread.active = nullptr;
            return false;
        }
        // Activation brings the window to the top of its band.
        m_desktop.positions().SetPosition(
            {hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE});
    }
    if ((previous == nullptr) != (hwnd == nullptr)) {
        const WPARAM activating = hwnd != nullptr ? TRUE : FALSE;
        for (HWND other : tree.TopLevelWindows()) {
            if (tree.Find(other)->threadId == thread.id) {
                messages.Deliver(other, WM_ACTIVATEAPP, activating, otherThreadId, kSent);
            }
        }
    }
    if (const Window* now = tree.Find(hwnd)) {
        const WORD iconic = (now->style & WS_MINIMIZE) ? 1 : 0;
        messages.Deliver(hwnd, WM_NCACTIVATE, hwnd == m_foreground ? TRUE : FALSE,
                         reinterpret_cast<LPARAM>(previous), kSent);
        messages.Deliver(hwnd, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, iconic),
                         reinterpret_cast<LPARAM>(previous), kSent);
    }
    if (focus && hwnd == thread.active) {
        if (thread.focus == nullptr || hwnd == nullptr || tree.Root(thread.focus) != hwnd) {
            ChangeFocus(thread, hwnd);
        }
    }
    return true;
}

HWND Activation::SetActiveWindow(HWND hwnd) {
    SimThread& thread = m_desktop.threads().Current();
    if (hwnd != nullptr) {
        const Window* window = m_desktop.tree().Find(hwnd);
        if (window == nullptr) {
            m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (window->IsChildStyle()) {
            return thread.active;
        }
        if (window->threadId != thread.id) {
            return nullptr;  // only a window of the calling thread can be made active
        }
    }
    HWND previous = nullptr;
    if (!SetActive(hwnd, &previous, false, true)) {
        return nullptr;
    }
    return previous;
}

HWND Activation::ChangeFocus(SimThread& thread, HWND hwnd) {
    const HWND previous = thread.focus;
    if (previous == hwnd) {
        return previous;
    }
    thread.focus = hwnd;
    Messages& messages = m_desktop.messages();
    if (m_desktop.tree().Find(previous) != nullptr) {
        messages.Deliver(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0, kSent);
        if (thread.focus != hwnd) {
            return previous;  // a handler moved the focus meanwhile
        }
    }
    if (m_desktop.tree().Find(hwnd) != nullptr) {
        messages.Deliver(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0, kSent);
    }
    return previous;
}

HWND Activation::SetFocus(HWND hwnd) {
    WindowTree& tree = m_desktop.tree();
    SimThread& thread = m_desktop.threads().Current();
    const HWND previous = thread.focus;
    if (hwnd == nullptr) {
        return previous == nullptr ? nullptr : ChangeFocus(thread, nullptr);
    }
    const Window* window = tree.Find(hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == previous) {
        return previous;
    }
    if (window->threadId != thread.id) {
        return nullptr;
    }
    HWND top = hwnd;
    for (;;) {
        const Window* current = tree.Find(top);
        if (current->style & (WS_MINIMIZE | WS_DISABLED)) {
            return nullptr;
        }
        if (!(current->style & WS_CHILD)) {
            break;
        }
        if (tree.IsDesktop(current->parent)) {
            return nullptr;  // a child window without a parent window cannot have the focus
        }
        top = current->parent;
    }
    if (top != thread.active) {
        if (!SetActive(top, nullptr, false, false)) {
            return nullptr;
        }
        if (tree.Find(hwnd) == nullptr || top != thread.active) {
            return nullptr;
        }
    }
    return ChangeFocus(thread, hwnd);
}

void Activation::ActivateOther(HWND hwnd) {
    WindowTree& tree = m_desktop.tree();
    HWND target = nullptr;
    const Window* window = tree.Find(hwnd);
    if (window != nullptr && (window->style & WS_POPUP) && window->owner != nullptr) {
        const HWND ownerRoot = tree.Root(window->owner);
        if (CanActivate(ownerRoot)) {
            target = ownerRoot;
        }
    }
    if (target == nullptr) {
        for (HWND next = tree.Relative(hwnd, GW_HWNDNEXT); next != nullptr;
             next = tree.Relative(next, GW_HWNDNEXT)) {
            if (CanActivate(next)) {
                target = next;
                break;
            }
        }
    }
    if (target == nullptr) {
        for (HWND candidate : tree.TopLevelWindows()) {
            if (candidate == hwnd) {
                break;
            }
            if (CanActivate(candidate)) {
                target = candidate;
                break;
            }
        }
    }
    if (m_foreground == nullptr || m_foreground == hwnd) {
        if (SetForeground(target, false)) {
            return;
        }
    }
    SimThread& thread = m_desktop.threads().Current();
    const Window* chosen = tree.Find(target);
    SetActive(chosen != nullptr && chosen->threadId == thread.id ? target : nullptr, nullptr, false,
              true);
}

void Activation::Forget(HWND hwnd) {
    if (m_foreground == hwnd) {
        m_foreground = nullptr;
    }
    for (SimThread* thread : m_desktop.threads().All()) {
        if (thread->active == hwnd) {
            thread->active = nullptr;
        }
        if (thread->focus == hwnd) {
            thread->focus = nullptr;
        }
        if (thread->capture == hwnd) {
            thread->capture = nullptr;
        }
    }
}

void Activation::Assume(HWND hwnd) {
    m_foreground = hwnd;
    m_foregroundThread = 0;
    if (const Window* window = m_desktop.tree().Find(hwnd)) {
        m_foregroundThread = window->threadId;
        if (SimThread* thread = m_desktop.threads().Find(window->threadId)) {
            thread->active = hwnd;
            thread->focus = hwnd;
        }
    }
}

}  // namespace zr::sim

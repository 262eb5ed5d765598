#include "platform/sim/ShowStates.h"

#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

// Windows parks minimised top-level windows far off screen.
constexpr LONG kMinimizedPosition = -32000;

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

}  // namespace

ShowStates::ShowStates(Desktop& desktop) : m_desktop(desktop) {}

std::string ShowStates::Describe(HWND hwnd) {
    const Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return "";
    }
    if (window->style & WS_MINIMIZE) {
        return "minimised";
    }
    if (window->style & WS_MAXIMIZE) {
        return "maximised " + DescribeRect(window->window);
    }
    return "normal " + DescribeRect(window->window);
}

UINT ShowStates::MinMaximize(HWND hwnd, int command, RECT& rect) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return SWP_NOSIZE | SWP_NOMOVE;
    }
    const SystemMetrics& metrics = m_desktop.metrics();
    const RECT minimized{kMinimizedPosition, kMinimizedPosition,
                         kMinimizedPosition + metrics.Get(SM_CXMINIMIZED),
                         kMinimizedPosition + metrics.Get(SM_CYMINIMIZED)};
    if (!(window->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        window->normalRect = window->window;
    }
    UINT flags = 0;
    if (window->style & WS_MINIMIZE) {
        switch (command) {
            case SW_SHOWMINNOACTIVE:
            case SW_SHOWMINIMIZED:
            case SW_FORCEMINIMIZE:
            case SW_MINIMIZE:
                rect = minimized;
                return SWP_NOSIZE | SWP_NOMOVE;
            default:
                flags |= SWP_NOCOPYBITS;
                break;
        }
    }
    switch (command) {
        case SW_SHOWMINNOACTIVE:
        case SW_SHOWMINIMIZED:
        case SW_FORCEMINIMIZE:
        case SW_MINIMIZE: {
            window->restoreToMaximized = (window->style & WS_MAXIMIZE) != 0;
            if (m_desktop.threads().Current().focus == hwnd) {
                m_desktop.activation().SetFocus(window->IsChildStyle() ? window->parent : nullptr);
                window = m_desktop.tree().Find(hwnd);
                if (window == nullptr) {
                    return SWP_NOSIZE | SWP_NOMOVE;
                }
            }
            const DWORD old = window->style;
            window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            if (!(old & WS_MINIMIZE)) {
                flags |= kSwpStateChanged;
            }
            window->minPosition = {minimized.left, minimized.top};
            rect = minimized;
            flags |= SWP_NOCOPYBITS;
            break;
        }
        case SW_MAXIMIZE: {
            const DWORD old = window->style;
            if ((old & WS_MAXIMIZE) && (old & WS_VISIBLE)) {
                return SWP_NOSIZE | SWP_NOMOVE;
            }
            const MINMAXINFO info = m_desktop.positions().MinMaxInfo(hwnd);
            window = m_desktop.tree().Find(hwnd);
            if (window == nullptr) {
                return SWP_NOSIZE | SWP_NOMOVE;
            }
            window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            if (old & WS_MINIMIZE) {
                window->restoreToMaximized = true;
            }
            if (!(old & WS_MAXIMIZE)) {
                flags |= kSwpStateChanged;
            }
            rect = {info.ptMaxPosition.x, info.ptMaxPosition.y,
                    info.ptMaxPosition.x + info.ptMaxSize.x,
                    info.ptMaxPosition.y + info.ptMaxSize.y};
            break;
        }
        case SW_SHOWNOACTIVATE:
            window->restoreToMaximized = false;
            [[fallthrough]];
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT: {
            const DWORD old = window->style;
            window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if ((old & WS_MINIMIZE) && window->restoreToMaximized) {
                const MINMAXINFO info = m_desktop.positions().MinMaxInfo(hwnd);
                window = m_desktop.tree().Find(hwnd);
                if (window == nullptr) {
                    return SWP_NOSIZE | SWP_NOMOVE;
                }
                window->style |= WS_MAXIMIZE;
                rect = {info.ptMaxPosition.x, info.ptMaxPosition.y,
                        info.ptMaxPosition.x + info.ptMaxSize.x,
                        info.ptMaxPosition.y + info.ptMaxSize.y};
                return flags | kSwpStateChanged;
            }
            if (!(old & (WS_MINIMIZE | WS_MAXIMIZE))) {
                break;
            }
            rect = window->normalRect;
            flags |= kSwpStateChanged;
            break;
        }
        default:
            break;
    }
    return flags;
}

bool ShowStates::Show(HWND hwnd, int command) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const DWORD style = window->style;
    const bool wasVisible = (style & WS_VISIBLE) != 0;
    const std::string before = Describe(hwnd);
    bool showFlag = true;
    RECT newPosition{};
    UINT swp = 0;
    switch (command) {
        case SW_HIDE:
            if (!wasVisible) {
                return false;
            }
            showFlag = false;
            swp |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (style & WS_CHILD) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_FORCEMINIMIZE:
            swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            [[fallthrough]];
        case SW_SHOWMINIMIZED:
            swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
            swp |= MinMaximize(hwnd, command, newPosition);
            if ((style & WS_MINIMIZE) && wasVisible) {
                return wasVisible;
            }
            break;
        case SW_SHOWMAXIMIZED:
            if (!wasVisible) {
                swp |= SWP_SHOWWINDOW;
            }
            swp |= SWP_FRAMECHANGED;
            swp |= MinMaximize(hwnd, SW_MAXIMIZE, newPosition);
            if ((style & WS_MAXIMIZE) && wasVisible) {
                return wasVisible;
            }
            break;
        case SW_SHOWNA:
            swp |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (style & WS_CHILD) {
                swp |= SWP_NOZORDER;
            }
            break;
        case SW_SHOW:
            if (wasVisible) {
                return wasVisible;
            }
            swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (style & WS_CHILD) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWNOACTIVATE:
            swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            [[fallthrough]];
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            if (!wasVisible) {
                swp |= SWP_SHOWWINDOW;
            }
            if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
                swp |= SWP_FRAMECHANGED;
                swp |= MinMaximize(hwnd, command, newPosition);
            } else {
                if (wasVisible) {
                    return wasVisible;
                }
                swp |= SWP_NOSIZE | SWP_NOMOVE;
            }
            if ((style & WS_CHILD) && !(swp & kSwpStateChanged)) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        default:
            return wasVisible;
    }
    if ((showFlag != wasVisible || command == SW_SHOWNA) && command != SW_SHOWMAXIMIZED &&
        !(swp & kSwpStateChanged)) {
        m_desktop.messages().Deliver(hwnd, WM_SHOWWINDOW, showFlag, 0, kSent);
        if (m_desktop.tree().Find(hwnd) == nullptr) {
            return wasVisible;
        }
    }
    if (IsEmpty(newPosition)) {
        swp |= SWP_NOSIZE | SWP_NOMOVE;
    }
    const HWND parent = m_desktop.tree().Find(hwnd)->parent;
    Window* self = m_desktop.tree().Find(hwnd);
    if (!m_desktop.tree().IsDesktop(parent) && !m_desktop.tree().IsVisible(parent) &&
        !(swp & kSwpStateChanged)) {
        // Under an invisible parent only the style bit changes.
        self->style = showFlag ? (self->style | WS_VISIBLE) : (self->style & ~WS_VISIBLE);
    } else {
        WINDOWPOS pos{hwnd,
                      HWND_TOP,
                      newPosition.left,
                      newPosition.top,
                      newPosition.right - newPosition.left,
                      newPosition.bottom - newPosition.top,
                      swp};
        m_desktop.positions().SetPosition(pos);
    }
    const std::string after = Describe(hwnd);
    if (after != before && !after.empty() && (swp & kSwpStateChanged)) {
        m_desktop.JournalChange(m_desktop.tree().Describe(hwnd), before, after);
    }

    if (command == SW_HIDE || command == SW_MINIMIZE || command == SW_FORCEMINIMIZE) {
        SimThread& thread = m_desktop.threads().Current();
        if (hwnd == thread.active) {
            m_desktop.activation().ActivateOther(hwnd);
        }
        if (command == SW_HIDE && m_desktop.threads().Current().focus == hwnd) {
            const HWND focusParent =
                m_desktop.tree().Find(hwnd) ? m_desktop.tree().Find(hwnd)->parent : nullptr;
            m_desktop.activation().SetFocus(m_desktop.tree().IsDesktop(focusParent) ? nullptr
                                                                                    : focusParent);
        }
        if (command == SW_HIDE) {
            return wasVisible;
        }
    }

    Window* shown = m_desktop.tree().Find(hwnd);
    if (shown == nullptr) {
        return wasVisible;
    }
    if (shown->needSize) {
        // An overlapped window gets its first WM_SIZE and WM_MOVE when first shown.
        shown->needSize = false;
        WPARAM kind = SIZE_RESTORED;
        LPARAM size = MAKELPARAM(static_cast<WORD>(shown->client.right - shown->client.left),
                                 static_cast<WORD>(shown->client.bottom - shown->client.top));
        if (shown->style & WS_MAXIMIZE) {
            kind = SIZE_MAXIMIZED;
        } else if (shown->style & WS_MINIMIZE) {
            kind = SIZE_MINIMIZED;
            size = 0;
        }
        const POINT origin{shown->client.left, shown->client.top};
        m_desktop.messages().Deliver(hwnd, WM_SIZE, kind, size, kSent);
        m_desktop.messages().Deliver(
            hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)),
            kSent);
    }
    if ((style & WS_MINIMIZE) && !(command == SW_SHOWMINNOACTIVE || command == SW_MINIMIZE ||
                                   command == SW_FORCEMINIMIZE || command == SW_SHOWMINIMIZED)) {
        // A window restored from minimised gets the focus, and a top-level one WM_ACTIVATE.
        m_desktop.activation().SetFocus(hwnd);
        if (m_desktop.tree().Root(hwnd) == hwnd && !(swp & SWP_NOACTIVATE)) {
            m_desktop.messages().Deliver(hwnd, WM_ACTIVATE, WA_ACTIVE, 0, kSent);
        }
    }
    return wasVisible;
}

bool ShowStates::GetPlacement(HWND hwnd, WINDOWPLACEMENT& placement) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (placement.length != sizeof(WINDOWPLACEMENT)) {
        m_desktop.SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (window->style & WS_MINIMIZE) {
        window->minPosition = {window->window.left, window->window.top};
    } else if (window->style & WS_MAXIMIZE) {
        window->maxPosition = {window->window.left, window->window.top};
    } else {
        window->normalRect = window->window;
    }
    // The show command follows the state, never the visibility: a hidden window reports how
    // it will come back.
    if (window->style & WS_MINIMIZE) {
        placement.showCmd = SW_SHOWMINIMIZED;
    } else if (window->style & WS_MAXIMIZE) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    } else {
        placement.showCmd = SW_SHOWNORMAL;
    }
    placement.flags =
        (window->style & WS_MINIMIZE) && window->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    placement.ptMinPosition = window->minPosition;
    placement.ptMaxPosition = window->maxPosition;
    placement.rcNormalPosition = window->normalRect;
    return true;
}

bool ShowStates::SetPlacement(HWND hwnd, const WINDOWPLACEMENT& placement) {
    Window* window = m_desktop.tree().Find(hwnd);
    if (window == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (placement.length != sizeof(WINDOWPLACEMENT)) {
        m_desktop.SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (placement.flags & WPF_SETMINPOSITION) {
        window->minPosition = placement.ptMinPosition;
    }
    window->maxPosition = placement.ptMaxPosition;
    window->normalRect = placement.rcNormalPosition;
    const DWORD style = window->style;
    const RECT& normal = placement.rcNormalPosition;
    if (style & WS_MINIMIZE) {
        if (placement.flags & WPF_SETMINPOSITION) {
            m_desktop.positions().SetPosition({hwnd, nullptr, placement.ptMinPosition.x,
                                               placement.ptMinPosition.y, 0, 0,
                                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE});
        }
    } else if (style & WS_MAXIMIZE) {
        if (placement.ptMaxPosition.x != -1 || placement.ptMaxPosition.y != -1) {
            m_desktop.positions().SetPosition({hwnd, nullptr, placement.ptMaxPosition.x,
                                               placement.ptMaxPosition.y, 0, 0,
                                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE});
        }
    } else {
        m_desktop.positions().SetPosition({hwnd, nullptr, normal.left, normal.top,
                                           normal.right - normal.left, normal.bottom - normal.top,
                                           SWP_NOZORDER | SWP_NOACTIVATE});
    }
    if (Window* placed = m_desktop.tree().Find(hwnd)) {
        placed->normalRect = normal;
    }
    Show(hwnd, static_cast<int>(placement.showCmd));
    // The restore state applies to a window the record leaves minimised (unknown flag bits
    // are ignored, as Windows ignores them).
    if (Window* shown = m_desktop.tree().Find(hwnd)) {
        if ((shown->style & WS_MINIMIZE) && (placement.flags & WPF_RESTORETOMAXIMIZED)) {
            shown->restoreToMaximized = true;
        }
    }
    return true;
}

}  // namespace zr::sim

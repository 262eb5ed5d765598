#include "platform/sim/DefaultWindowProc.h"

#include <algorithm>
#include <cstring>

#include "platform/Input.h"
#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/DrawingOperations.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/PaintSession.h"
#include "platform/sim/Painting.h"
#include "platform/sim/ShowStates.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// WM_WINDOWPOSCHANGED becomes WM_MOVE and WM_SIZE.
void SendMoveAndSize(Desktop& desktop, Window& window, const WINDOWPOS& pos) {
    const HWND hwnd = window.handle;
    if (!(pos.flags & kSwpNoClientMove) || !(pos.flags & kSwpNoClientSize)) {
        window.needSize = false;  // the window has had its first size and position
    }
    const RECT client = window.client;
    if (!(pos.flags & kSwpNoClientMove)) {
        desktop.messages().Deliver(
            hwnd, WM_MOVE, 0,
            MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)), kSent);
    }
    if (!(pos.flags & kSwpNoClientSize) || (pos.flags & kSwpStateChanged)) {
        const Window* now = desktop.tree().Find(hwnd);
        if (now == nullptr) {
            return;
        }
        WPARAM kind = SIZE_RESTORED;
        if (now->style & WS_MINIMIZE) {
            kind = SIZE_MINIMIZED;
        } else if (now->style & WS_MAXIMIZE) {
            kind = SIZE_MAXIMIZED;
        }
        desktop.messages().Deliver(
            hwnd, WM_SIZE, kind,
            MAKELPARAM(static_cast<WORD>(now->client.right - now->client.left),
                       static_cast<WORD>(now->client.bottom - now->client.top)),
            kSent);
    }
}

LRESULT HandleSysCommand(Desktop& desktop, HWND hwnd, WPARAM command) {
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            return desktop.messages().Send(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            desktop.showStates().Show(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            desktop.showStates().Show(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            desktop.showStates().Show(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
    }
}

// Keeps the depth that marks messages sent from inside DefWindowProc.
class DefWindowProcScope {
public:
    explicit DefWindowProcScope(SimThread& thread) : m_thread(thread) {
        ++m_thread.defWindowProcDepth;
    }
    ~DefWindowProcScope() { --m_thread.defWindowProcDepth; }
    DefWindowProcScope(const DefWindowProcScope&) = delete;
    DefWindowProcScope& operator=(const DefWindowProcScope&) = delete;

private:
    SimThread& m_thread;
};

}  // namespace

LRESULT DefaultHitTest(Desktop& desktop, const Window& window, POINT screen) {
    const RECT outer = desktop.tree().ScreenWindowRect(window.handle);
    if (!Contains(outer, screen)) {
        return HTNOWHERE;
    }
    if (Contains(desktop.tree().ScreenClientRect(window.handle), screen)) {
        return HTCLIENT;
    }
    const RECT insets =
        desktop.metrics().NonClientInsets(window.style & ~WS_CAPTION, window.exStyle, false);
    if ((window.style & WS_CAPTION) == WS_CAPTION && screen.y >= outer.top + insets.top &&
        screen.y < outer.top + insets.top + desktop.metrics().Get(SM_CYCAPTION)) {
        // The close button is the caption's last button, at its right end.
        const bool onClose =
            (window.style & WS_SYSMENU) != 0 &&
            screen.x >= outer.right - insets.right - desktop.metrics().Get(SM_CXSIZE);
        return onClose ? HTCLOSE : HTCAPTION;
    }
    return HTBORDER;
}

int CopyText(const std::string& text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

LRESULT DefaultWindowProc(Desktop& desktop, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    DefWindowProcScope scope(desktop.threads().Current());
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName)) {
                window->text = create->lpszName;
            }
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            const RECT insets = desktop.metrics().NonClientInsets(
                window->style, window->exStyle, window->menu != nullptr && !window->IsChildStyle());
            auto* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
            if (rect != nullptr && !(window->style & WS_MINIMIZE)) {
                rect->left += insets.left;
                rect->top += insets.top;
                rect->right = std::max(rect->left, rect->right - insets.right);
                rect->bottom = std::max(rect->top, rect->bottom - insets.bottom);
            }
            return 0;
        }
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            return TRUE;
        case WM_GETTEXT:
            return CopyText(window->text, reinterpret_cast<LPSTR>(lParam),
                            static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            desktop.lifecycle().Destroy(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return HandleSysCommand(desktop, hwnd, wParam);
        case WM_SYSKEYDOWN:
            if ((HIWORD(lParam) & 0x2000) && wParam == VK_F4) {  // KF_ALTDOWN: Alt+F4
                DWORD error = 0;
                desktop.messages().Post(desktop.tree().Root(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0,
                                        error);
            }
            return 0;
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pos != nullptr && !(pos->flags & SWP_NOSIZE) &&
                ((window->style & WS_THICKFRAME) || !(window->style & (WS_POPUP | WS_CHILD)))) {
                const MINMAXINFO info = desktop.positions().MinMaxInfo(hwnd);
                pos->cx = std::clamp<int>(pos->cx, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
                pos->cy = std::clamp<int>(pos->cy, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pos != nullptr) {
                SendMoveAndSize(desktop, *window, *pos);
            }
            return 0;
        }
        case WM_NCHITTEST:
            return DefaultHitTest(desktop, *window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCLBUTTONDOWN:
            // Windows follows the mouse until the button comes up over the close button; a
            // scripted click comes up where it went down.
            if (wParam == static_cast<WPARAM>(HTCLOSE)) {
                return desktop.messages().Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            }
            return 0;
        case WM_PAINT: {
            // As BeginPaint and EndPaint: the background is erased, the region validated.
            PAINTSTRUCT paint{};
            if (const HDC dc = BeginPainting(desktop, hwnd, paint)) {
                EndPainting(desktop, hwnd, dc);
            }
            return 0;
        }
        case WM_ERASEBKGND: {
            const HBRUSH background =
                window->windowClass ? window->windowClass->background : nullptr;
            if (background == nullptr) {
                return 0;
            }
            EraseBackground(desktop, hwnd, reinterpret_cast<HDC>(wParam), background);
            return 1;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !(window->style & WS_MINIMIZE)) {
                desktop.activation().SetFocus(hwnd);
            }
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_MOUSEACTIVATE:
            if (window->IsChildStyle()) {
                const LRESULT answer =
                    desktop.messages().Send(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (answer != 0) {
                    return answer;
                }
            }
            return MA_ACTIVATE;
        case WM_CONTEXTMENU:
            if (window->IsChildStyle()) {
                desktop.messages().Send(window->parent, WM_CONTEXTMENU, wParam, lParam);
            }
            return 0;
        case WM_CANCELMODE:
            if (desktop.threads().Current().capture == hwnd) {
                desktop.threads().Current().capture = nullptr;
            }
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        default:
            return 0;
    }
}

}  // namespace zr::sim

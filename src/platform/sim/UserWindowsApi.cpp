// The seam's window functions on the simulated desktop: classes, creation and destruction,
// state queries, titles and class names.
#include <cstring>

#include "platform/User.h"
#include "platform/sim/CaseFolding.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/CodePage.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    SeamCall call("RegisterClassExA");
    if (wc == nullptr) {
        return call.Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
    }
    DWORD error = 0;
    const ATOM atom = call.desktop().classes().Register(*wc, error);
    return atom != 0 ? atom : call.Fail<ATOM>(error, 0);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    SeamCall call("UnregisterClassA");
    DWORD error = 0;
    return call.desktop().classes().Unregister(className, instance, error)
               ? TRUE
               : call.Fail<BOOL>(error, FALSE);
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc) {
    SeamCall call("GetClassInfoExA");
    const auto windowClass = call.desktop().classes().Find(className, instance);
    if (windowClass == nullptr || wc == nullptr) {
        return call.Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
    }
    wc->style = windowClass->style;
    wc->lpfnWndProc = windowClass->procedure;
    wc->cbClsExtra = windowClass->classExtra;
    wc->cbWndExtra = windowClass->windowExtra;
    wc->hInstance = windowClass->system ? nullptr : windowClass->instance;
    wc->hIcon = windowClass->icon;
    wc->hCursor = windowClass->cursor;
    wc->hbrBackground = windowClass->background;
    wc->lpszMenuName = windowClass->menuName;
    wc->lpszClassName = className;
    wc->hIconSm = windowClass->smallIcon;
    return windowClass->atom;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    SeamCall call("CreateWindowExA");
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    return call.desktop().lifecycle().Create(cs);
}

BOOL DestroyWindow(HWND hwnd) {
    SeamCall call("DestroyWindow");
    return call.desktop().lifecycle().Destroy(hwnd) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hwnd) {
    SeamCall call("IsWindow");
    if (call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
    SeamCall call("IsWindowVisible");
    return call.desktop().tree().IsVisible(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    SeamCall call("IsWindowEnabled");
    return call.desktop().tree().IsEnabled(hwnd) ? TRUE : FALSE;
}

HWND GetDesktopWindow() {
    SeamCall call("GetDesktopWindow");
    return call.desktop().tree().DesktopWindow();
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    SeamCall call("GetWindowThreadProcessId");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<DWORD>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    if (processId != nullptr) {
        *processId = window->processId;
    }
    return window->threadId;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    SeamCall call("GetClassNameA");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr || window->windowClass == nullptr) {
        return call.Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    return sim::CopyText(window->windowClass->name, buffer, size);
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    SeamCall call("GetWindowTextA");
    sim::Desktop& desktop = call.desktop();
    const sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    if (window->foreign || desktop.tree().IsDesktop(hwnd)) {
        // Another process's window answers from the text the system keeps for it.
        return sim::CopyText(window->text, buffer, size);
    }
    return static_cast<int>(desktop.messages().Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                                    reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    SeamCall call("GetWindowTextLengthA");
    sim::Desktop& desktop = call.desktop();
    const sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    if (window->foreign) {
        return static_cast<int>(window->text.size());
    }
    return static_cast<int>(desktop.messages().Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    SeamCall call("SetWindowTextA");
    if (call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    return static_cast<BOOL>(
        call.desktop().messages().Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

namespace {

// FindWindow over the top-level windows: class case-insensitive (names or atoms), title exact.
HWND FindTopLevel(sim::Desktop& desktop, LPCSTR className, const std::string* title) {
    sim::WindowTree& tree = desktop.tree();
    for (HWND hwnd : tree.TopLevelWindows()) {
        const sim::Window* window = tree.Find(hwnd);
        if (className != nullptr) {
            if (window->windowClass == nullptr) {
                continue;
            }
            if (IS_INTRESOURCE(className)) {
                if (window->windowClass->atom !=
                    static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className))) {
                    continue;
                }
            } else if (!sim::EqualsIgnoringCase(window->windowClass->name, className)) {
                continue;
            }
        }
        if (title != nullptr && window->text != *title) {
            continue;
        }
        return hwnd;
    }
    return nullptr;
}

}  // namespace

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    SeamCall call("FindWindowA");
    const std::string title = windowName ? windowName : "";
    return FindTopLevel(call.desktop(), className, windowName ? &title : nullptr);
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    SeamCall call("FindWindowW");
    std::string narrowClass;
    LPCSTR classArgument = nullptr;
    if (className != nullptr) {
        if (IS_INTRESOURCE(reinterpret_cast<LPCSTR>(className))) {
            classArgument = reinterpret_cast<LPCSTR>(className);
        } else {
            if (!sim::ToWindows1252(className, narrowClass)) {
                return nullptr;  // a name the code page cannot hold names no window here
            }
            classArgument = narrowClass.c_str();
        }
    }
    std::string title;
    if (windowName != nullptr && !sim::ToWindows1252(windowName, title)) {
        return nullptr;
    }
    return FindTopLevel(call.desktop(), classArgument, windowName ? &title : nullptr);
}

}  // namespace zr

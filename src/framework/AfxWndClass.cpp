#include "framework/AfxWndClass.h"

#include <cstdio>

#include "framework/CException.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

BOOL RegisterOnce(LPCSTR className, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(AfxGetInstanceHandle(), className, &existing)) {
        return TRUE;
    }
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassExA(&wc) != 0 ? TRUE : FALSE;
}

}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_hInstance != nullptr) {
        return app->m_hInstance;
    }
    return GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

BOOL AfxRegisterLibraryClass(LPCSTR className) {
    return RegisterOnce(className, 0, LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
}

BOOL AfxUseLibraryClass(CREATESTRUCTA& cs, LPCSTR className) {
    if (cs.lpszClass != nullptr) {
        return TRUE;
    }
    if (!AfxRegisterLibraryClass(className)) {
        return FALSE;
    }
    cs.lpszClass = className;
    return TRUE;
}

std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // The name says what the class is, so that equal requests share one class.
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p",
                  static_cast<void*>(AfxGetInstanceHandle()), classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background),
                  static_cast<void*>(icon));
    if (!RegisterOnce(name, classStyle, cursor, background, icon)) {
        AfxThrowResourceException();
    }
    return name;
}

bool AfxIsLibraryWndClass(HINSTANCE instance, LPCSTR className) {
    if (className == nullptr) {
        return false;
    }
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExA(instance, className, &wc) && wc.lpfnWndProc == &AfxWndProc;
}

}  // namespace zr

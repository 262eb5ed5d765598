// Hooks and the keyboard (user32).
#include "platform/Input.h"
#include "platform/InputDesktop.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::CallbackToWindows;
using win32::FromWindows;
using win32::ToWindows;

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return FromWindows<HHOOK>(::SetWindowsHookExA(kind, CallbackToWindows<::HOOKPROC>(proc),
                                                  ToWindows(module), threadId));
}

UINT SendInput(UINT count, INPUT* inputs, int size) {
    return ::SendInput(count, ToWindows(inputs), size);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    return ::UnhookWindowsHookEx(ToWindows(hook));
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(ToWindows(hook), code, wParam, lParam);
}

SHORT GetAsyncKeyState(int virtualKey) {
    return ::GetAsyncKeyState(virtualKey);
}

SHORT GetKeyState(int virtualKey) {
    return ::GetKeyState(virtualKey);
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    return ::MapVirtualKeyA(code, mapType);
}

HDESK OpenInputDesktop(DWORD flags, BOOL inherit, DWORD desiredAccess) {
    return reinterpret_cast<HDESK>(::OpenInputDesktop(flags, inherit, desiredAccess));
}

BOOL CloseDesktop(HDESK desktop) {
    return ::CloseDesktop(reinterpret_cast<::HDESK>(desktop));
}

}  // namespace zr

// Messages, window procedures and window timers (user32).
#include "platform/User.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::CallbackToWindows;
using win32::ToWindows;

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(ToWindows(hwnd), message, wParam, lParam);
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostThreadMessageA(threadId, message, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(ToWindows(hwnd), message, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result) {
    static_assert(std::is_same_v<DWORD_PTR, ::DWORD_PTR>);
    return ::SendMessageTimeoutA(ToWindows(hwnd), message, wParam, lParam, flags, timeout, result);
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    return ::GetMessageA(ToWindows(msg), ToWindows(hwnd), filterMin, filterMax);
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return ::PeekMessageA(ToWindows(msg), ToWindows(hwnd), filterMin, filterMax, removeFlags);
}

BOOL WaitMessage() {
    return ::WaitMessage();
}

BOOL TranslateMessage(const MSG* msg) {
    return ::TranslateMessage(ToWindows(msg));
}

LRESULT DispatchMessageA(const MSG* msg) {
    return ::DispatchMessageA(ToWindows(msg));
}

void PostQuitMessage(int exitCode) {
    ::PostQuitMessage(exitCode);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(ToWindows(hwnd), message, wParam, lParam);
}

// `proc` may also be one of the special values GetWindowLongPtrA(GWLP_WNDPROC) returns for a
// procedure of the other character set; Windows recognises it, so it passes through untouched.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcA(CallbackToWindows<::WNDPROC>(proc), ToWindows(hwnd), message, wParam,
                             lParam);
}

UINT RegisterWindowMessageA(LPCSTR name) {
    return ::RegisterWindowMessageA(name);
}

BOOL InSendMessage() {
    return ::InSendMessage();
}

// Windows declares the time a LONG; it is a tick count, which the seam keeps unsigned.
DWORD GetMessageTime() {
    return static_cast<DWORD>(::GetMessageTime());
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(ToWindows(hwnd), id, elapse, CallbackToWindows<::TIMERPROC>(proc));
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return ::KillTimer(ToWindows(hwnd), id);
}

}  // namespace zr

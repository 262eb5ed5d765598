// Window classes and windows (user32).
#include "platform/User.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::CallbackToWindows;
using win32::FromWindows;
using win32::ToWindows;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    return ::RegisterClassExA(ToWindows(wc));
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    return ::UnregisterClassA(className, ToWindows(instance));
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc) {
    return ::GetClassInfoExA(ToWindows(instance), className, ToWindows(wc));
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    return FromWindows<HWND>(::CreateWindowExA(exStyle, className, windowName, style, x, y, width,
                                               height, ToWindows(parent), ToWindows(menu),
                                               ToWindows(instance), param));
}

BOOL DestroyWindow(HWND hwnd) {
    return ::DestroyWindow(ToWindows(hwnd));
}

BOOL IsWindow(HWND hwnd) {
    return ::IsWindow(ToWindows(hwnd));
}

BOOL IsWindowVisible(HWND hwnd) {
    return ::IsWindowVisible(ToWindows(hwnd));
}

BOOL IsWindowEnabled(HWND hwnd) {
    return ::IsWindowEnabled(ToWindows(hwnd));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    return ::EnableWindow(ToWindows(hwnd), enable);
}

BOOL ShowWindow(HWND hwnd, int command) {
    return ::ShowWindow(ToWindows(hwnd), command);
}

BOOL UpdateWindow(HWND hwnd) {
    return ::UpdateWindow(ToWindows(hwnd));
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return ::InvalidateRect(ToWindows(hwnd), ToWindows(rect), erase);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    return ::RedrawWindow(ToWindows(hwnd), ToWindows(rect), ToWindows(region), flags);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(ToWindows(hwnd), ToWindows(insertAfter), x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return ::MoveWindow(ToWindows(hwnd), x, y, width, height, repaint);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    return ::GetWindowRect(ToWindows(hwnd), ToWindows(rect));
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    return ::GetClientRect(ToWindows(hwnd), ToWindows(rect));
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return ::ClientToScreen(ToWindows(hwnd), ToWindows(point));
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return ::ScreenToClient(ToWindows(hwnd), ToWindows(point));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    return ::AdjustWindowRectEx(ToWindows(rect), style, menu, exStyle);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    return ::GetWindowPlacement(ToWindows(hwnd), ToWindows(placement));
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    return ::SetWindowPlacement(ToWindows(hwnd), ToWindows(placement));
}

BOOL CloseWindow(HWND hwnd) {
    return ::CloseWindow(ToWindows(hwnd));
}

BOOL IsIconic(HWND hwnd) {
    return ::IsIconic(ToWindows(hwnd));
}

BOOL IsZoomed(HWND hwnd) {
    return ::IsZoomed(ToWindows(hwnd));
}

HWND GetWindow(HWND hwnd, UINT relation) {
    return FromWindows<HWND>(::GetWindow(ToWindows(hwnd), relation));
}

HWND GetTopWindow(HWND hwnd) {
    return FromWindows<HWND>(::GetTopWindow(ToWindows(hwnd)));
}

HWND GetParent(HWND hwnd) {
    return FromWindows<HWND>(::GetParent(ToWindows(hwnd)));
}

HWND SetParent(HWND child, HWND newParent) {
    return FromWindows<HWND>(::SetParent(ToWindows(child), ToWindows(newParent)));
}

HWND GetDesktopWindow() {
    return FromWindows<HWND>(::GetDesktopWindow());
}

BOOL IsChild(HWND parent, HWND hwnd) {
    return ::IsChild(ToWindows(parent), ToWindows(hwnd));
}

HWND GetForegroundWindow() {
    return FromWindows<HWND>(::GetForegroundWindow());
}

BOOL SetForegroundWindow(HWND hwnd) {
    return ::SetForegroundWindow(ToWindows(hwnd));
}

HWND GetActiveWindow() {
    return FromWindows<HWND>(::GetActiveWindow());
}

HWND SetActiveWindow(HWND hwnd) {
    return FromWindows<HWND>(::SetActiveWindow(ToWindows(hwnd)));
}

HWND GetFocus() {
    return FromWindows<HWND>(::GetFocus());
}

HWND SetFocus(HWND hwnd) {
    return FromWindows<HWND>(::SetFocus(ToWindows(hwnd)));
}

BOOL BringWindowToTop(HWND hwnd) {
    return ::BringWindowToTop(ToWindows(hwnd));
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
    return ::EnumWindows(CallbackToWindows<::WNDENUMPROC>(callback), param);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param) {
    return ::EnumChildWindows(ToWindows(parent), CallbackToWindows<::WNDENUMPROC>(callback), param);
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    return FromWindows<HWND>(::FindWindowA(className, windowName));
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    return FromWindows<HWND>(::FindWindowW(ToWindows(className), ToWindows(windowName)));
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    return ::GetClassNameA(ToWindows(hwnd), buffer, size);
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    return ::GetWindowTextA(ToWindows(hwnd), buffer, size);
}

int GetWindowTextLengthA(HWND hwnd) {
    return ::GetWindowTextLengthA(ToWindows(hwnd));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    return ::SetWindowTextA(ToWindows(hwnd), text);
}

LONG GetWindowLongA(HWND hwnd, int index) {
    return ::GetWindowLongA(ToWindows(hwnd), index);
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    return ::SetWindowLongA(ToWindows(hwnd), index, value);
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    return ::GetWindowLongPtrA(ToWindows(hwnd), index);
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return ::SetWindowLongPtrA(ToWindows(hwnd), index, value);
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    return ::GetWindowThreadProcessId(ToWindows(hwnd), ToWindows(processId));
}

HWND GetDlgItem(HWND dialog, int id) {
    return FromWindows<HWND>(::GetDlgItem(ToWindows(dialog), id));
}

int GetDlgCtrlID(HWND hwnd) {
    return ::GetDlgCtrlID(ToWindows(hwnd));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    return ::SetDlgItemTextA(ToWindows(dialog), id, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    return ::GetDlgItemTextA(ToWindows(dialog), id, buffer, size);
}

HWND SetCapture(HWND hwnd) {
    return FromWindows<HWND>(::SetCapture(ToWindows(hwnd)));
}

BOOL ReleaseCapture() {
    return ::ReleaseCapture();
}

}  // namespace zr

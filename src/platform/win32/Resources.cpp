// Menus, accelerators, system metrics, colours and fonts, the cursor, and what the program loads
// from its own or the system's resources: cursors, icons, images, strings (user32).
#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::FromWindows;
using win32::ToWindows;

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    return FromWindows<HMENU>(::LoadMenuA(ToWindows(instance), name));
}

BOOL DestroyMenu(HMENU menu) {
    return ::DestroyMenu(ToWindows(menu));
}

HMENU GetMenu(HWND hwnd) {
    return FromWindows<HMENU>(::GetMenu(ToWindows(hwnd)));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    return ::SetMenu(ToWindows(hwnd), ToWindows(menu));
}

BOOL IsMenu(HMENU menu) {
    return ::IsMenu(ToWindows(menu));
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    return FromWindows<HACCEL>(::LoadAcceleratorsA(ToWindows(instance), name));
}

// The SDK declares the entries non-const; Windows only reads them.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    return FromWindows<HACCEL>(
        ::CreateAcceleratorTableA(const_cast<::ACCEL*>(ToWindows(entries)), count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return ::DestroyAcceleratorTable(ToWindows(table));
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
    return ::TranslateAcceleratorA(ToWindows(hwnd), ToWindows(table), ToWindows(msg));
}

int GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}

DWORD GetSysColor(int index) {
    return ::GetSysColor(index);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return FromWindows<HCURSOR>(::LoadCursorA(ToWindows(instance), name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    return FromWindows<HCURSOR>(::SetCursor(ToWindows(cursor)));
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    return ::SystemParametersInfoA(action, uiParam, pvParam, winIni);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    return FromWindows<HICON>(::LoadIconA(ToWindows(instance), name));
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    return ::LoadImageA(ToWindows(instance), name, type, cx, cy, flags);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    return FromWindows<HBITMAP>(::LoadBitmapA(ToWindows(instance), name));
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    return ::LoadStringA(ToWindows(instance), id, buffer, size);
}

}  // namespace zr

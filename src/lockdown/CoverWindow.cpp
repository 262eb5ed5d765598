#include "lockdown/CoverWindow.h"

#include "platform/Gdi.h"
#include "platform/User.h"

namespace zr {
namespace {

constexpr COLORREF kCoverColour = 0x000080;  // dark red
constexpr DWORD kCoverStyle = WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_BORDER;

}  // namespace

LRESULT CoverWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            // Another program may send it (the taskbar's Close does): the session ends only
            // through the main frame's close step, which asks and gives the desktop back.
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HWND CreateCoverWindow(HINSTANCE instance) {
    WNDCLASSEXA coverClass{};
    coverClass.cbSize = sizeof(WNDCLASSEXA);
    coverClass.lpfnWndProc = CoverWindowProcedure;
    coverClass.hInstance = instance;
    coverClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    coverClass.hIconSm = coverClass.hIcon;
    coverClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    coverClass.hbrBackground = CreateSolidBrush(kCoverColour);
    coverClass.lpszClassName = kCoverWindowClass;
    if (RegisterClassExA(&coverClass) == 0) {
        return nullptr;
    }
    const HWND cover =
        CreateWindowExA(0, kCoverWindowClass, "", kCoverStyle, GetSystemMetrics(SM_XVIRTUALSCREEN),
                        GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                        GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr, nullptr, nullptr, nullptr);
    if (cover == nullptr) {
        return nullptr;
    }
    // Marked topmost in its style only: the platform moves a window between Z-order bands
    // through SetWindowPos alone, so the browser shown afterwards still lies in front of it.
    SetWindowLongA(cover, GWL_EXSTYLE,
                   GetWindowLongA(cover, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOPMOST));
    return cover;
}

}  // namespace zr

#include "lockdown/DesktopConcealment.h"

#include "lockdown/CoverWindow.h"
#include "platform/User.h"

namespace zr {
namespace {

// The placement flags of each step. Release applies a saved placement twice: asynchronously
// first (a hung window does not hold up the exit), then with the saved minimum position, so a
// minimised window comes back where it was. Bit 0x8 has no documented meaning; the platform
// ignores it.
constexpr UINT kHiddenFlags = WPF_RESTORETOMAXIMIZED;
constexpr UINT kFirstReleaseFlags = WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT;
constexpr UINT kSecondReleaseFlags = WPF_SETMINPOSITION | 0x0008;

struct Concealment {
    HWND mainWindow;
    HiddenWindowTable* hiddenWindows;
};

BOOL HideWindow(HWND hwnd, LPARAM parameter) {
    Concealment& concealment = *reinterpret_cast<Concealment*>(parameter);
    if (hwnd == concealment.mainWindow || !IsWindowVisible(hwnd)) {
        return TRUE;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(hwnd, &placement);
    placement.flags = kHiddenFlags;
    (*concealment.hiddenWindows)[hwnd] = placement;
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(hwnd, &placement);
    return TRUE;
}

}  // namespace

bool ConcealDesktop(HWND mainWindow, HINSTANCE instance, HiddenWindowTable& hiddenWindows,
                    HWND& coverWindow) {
    Concealment concealment{mainWindow, &hiddenWindows};
    EnumWindows(HideWindow, reinterpret_cast<LPARAM>(&concealment));
    coverWindow = CreateCoverWindow(instance);
    return coverWindow != nullptr;
}

void ReleaseHiddenWindows(const HiddenWindowTable& hiddenWindows) {
    for (const auto& [hwnd, saved] : hiddenWindows) {
        WINDOWPLACEMENT placement = saved;
        placement.flags = kFirstReleaseFlags;
        SetWindowPlacement(hwnd, &placement);
        placement.flags = kSecondReleaseFlags;
        SetWindowPlacement(hwnd, &placement);
    }
    const HWND taskbar = FindWindowA("Shell_traywnd", nullptr);
    InvalidateRect(taskbar, nullptr, TRUE);
    UpdateWindow(taskbar);
}

}  // namespace zr

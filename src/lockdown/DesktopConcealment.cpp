#include "lockdown/DesktopConcealment.h"

#include "lockdown/CoverWindow.h"
#include "platform/User.h"

namespace zr {
namespace {

// Each hidden window keeps its own "restore to maximised" flag. Forcing that flag on (as a fixed
// flags value would) turns every minimised window that restored to its normal size into one that
// restores maximised after the session. Release applies the saved placement twice, then with the
// saved minimum position; both asynchronously, so that a window whose program no longer answers
// gets its place back once it answers again and does not hold the exit up for good.
constexpr UINT kFirstReleaseFlags = WPF_ASYNCWINDOWPLACEMENT;
constexpr UINT kSecondReleaseFlags = WPF_SETMINPOSITION | WPF_ASYNCWINDOWPLACEMENT;

UINT RestoreFlagOf(const WINDOWPLACEMENT& placement) {
    return placement.flags & WPF_RESTORETOMAXIMIZED;
}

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
    placement.flags = RestoreFlagOf(placement);
    (*concealment.hiddenWindows)[hwnd] = placement;
    placement.showCmd = SW_HIDE;
    // Asynchronous: a program that answers no message is hidden once it answers again, and
    // does not hold the rest of the lockdown up meanwhile.
    placement.flags |= WPF_ASYNCWINDOWPLACEMENT;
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
        placement.flags = RestoreFlagOf(saved) | kFirstReleaseFlags;
        SetWindowPlacement(hwnd, &placement);
        placement.flags = RestoreFlagOf(saved) | kSecondReleaseFlags;
        SetWindowPlacement(hwnd, &placement);
    }
    const HWND taskbar = FindWindowA("Shell_traywnd", nullptr);
    InvalidateRect(taskbar, nullptr, TRUE);
    UpdateWindow(taskbar);
}

}  // namespace zr

// What the simulated desktop sends, in Windows' order, for the calls the program makes most:
// creation, showing and hiding, maximising, positions, activation, focus and destruction.
#include <gtest/gtest.h>

#include "platform/User.h"
#include "platform/sim/WindowPositions.h"
#include "support/DesktopTest.h"
#include "support/MessageSequence.h"

namespace zr::test {
namespace {

using MessageSequenceTest = DesktopTest;

constexpr UINT kNoClientSize = sim::kSwpNoClientSize;
constexpr UINT kNoClientMove = sim::kSwpNoClientMove;
constexpr UINT kStateChanged = sim::kSwpStateChanged;
// The activation's bring-to-top carries SWP_NOACTIVATE here; the tables look past it.
constexpr WPARAM kIgnoreNoActivate = ~WPARAM{SWP_NOACTIVATE};

// CreateWindowExA of an overlapped window, not visible: its first WM_SIZE waits for ShowWindow.
constexpr ExpectedMessage kCreateOverlapped[] = {
    {WM_GETMINMAXINFO, sent},
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, 0},
    {WM_CREATE, sent},
};

// CreateWindowExA of a pop-up window: WM_SIZE and WM_MOVE follow WM_CREATE at once.
constexpr ExpectedMessage kCreatePopup[] = {
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, 0},
    {WM_CREATE, sent},
    {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(200, 100)},
    {WM_MOVE, sent | lparam, 0, MAKELPARAM(50, 50)},
};

// ShowWindow(SW_SHOW) for a hidden overlapped window, the thread's first.
constexpr ExpectedMessage kShowOverlapped[] = {
    {WM_SHOWWINDOW, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_NOSIZE | SWP_NOMOVE, 0, kIgnoreNoActivate},
    {WM_ACTIVATEAPP, sent | wparam, TRUE},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
    {WM_SETFOCUS, sent | wparam | defwinproc, 0},
    {WM_WINDOWPOSCHANGED, sent | wparam,
     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | kNoClientSize | kNoClientMove},
    {WM_SIZE, sent | wparam, SIZE_RESTORED},
    {WM_MOVE, sent},
};

// ShowWindow(SW_HIDE) for the visible, active overlapped window.
constexpr ExpectedMessage kHideOverlapped[] = {
    {WM_SHOWWINDOW, sent | wparam, FALSE},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE},
    {WM_WINDOWPOSCHANGED, sent | wparam,
     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | kNoClientSize | kNoClientMove},
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam, WA_INACTIVE},
    {WM_ACTIVATEAPP, sent | wparam, FALSE},
    {WM_KILLFOCUS, sent | wparam, 0},
};

// ShowWindow(SW_SHOWMAXIMIZED) for a hidden overlapped window: no WM_SHOWWINDOW.
constexpr ExpectedMessage kShowMaximized[] = {
    {WM_GETMINMAXINFO, sent},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_SHOWWINDOW | SWP_FRAMECHANGED | kStateChanged},
    {WM_GETMINMAXINFO, sent | defwinproc},
    {WM_NCCALCSIZE, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_NOSIZE | SWP_NOMOVE, 0, kIgnoreNoActivate},
    {WM_ACTIVATEAPP, sent | wparam, TRUE},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
    {WM_SETFOCUS, sent | defwinproc},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_MOVE, sent | defwinproc},
    {WM_SIZE, sent | defwinproc | wparam, SIZE_MAXIMIZED},
};

// SetWindowPos(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE) resizing a visible window.
constexpr ExpectedMessage kResize[] = {
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE},
    {WM_GETMINMAXINFO, sent | defwinproc},
    {WM_NCCALCSIZE, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGED, sent | wparam,
     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER | kNoClientMove},
    {WM_SIZE, sent | defwinproc | wparam, SIZE_RESTORED},
};

// SetWindowPos(SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE) moving a visible window.
constexpr ExpectedMessage kMove[] = {
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE},
    {WM_WINDOWPOSCHANGED, sent | wparam,
     SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER | kNoClientSize},
    {WM_MOVE, sent | defwinproc | wparam, 0},
};

// DestroyWindow for the visible, active overlapped window.
constexpr ExpectedMessage kDestroyOverlapped[] = {
    {WM_WINDOWPOSCHANGING, sent | wparam,
     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER},
    {WM_WINDOWPOSCHANGED, sent | wparam,
     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | kNoClientSize |
         kNoClientMove},
    {WM_NCACTIVATE, sent | wparam, FALSE},
    {WM_ACTIVATE, sent | wparam, WA_INACTIVE},
    {WM_ACTIVATEAPP, sent | wparam, FALSE},
    {WM_KILLFOCUS, sent | wparam, 0},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
};

// DestroyWindow for a hidden parent: WM_DESTROY parent first, WM_NCDESTROY child first.
constexpr ExpectedMessage kDestroyParentAndChild[] = {
    {WM_DESTROY, sent | parent},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
    {WM_NCDESTROY, sent | parent},
};

// SetFocus(child) while its parent is active and has the focus.
constexpr ExpectedMessage kFocusChild[] = {
    {WM_KILLFOCUS, sent | parent},
    {WM_SETFOCUS, sent},
};

// SetActiveWindow(second) while `first` of the same thread is active.
constexpr ExpectedMessage kActivateSibling[] = {
    {WM_NCACTIVATE, sent | parent | wparam, FALSE},
    {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
    {WM_WINDOWPOSCHANGING, sent | wparam, SWP_NOSIZE | SWP_NOMOVE, 0, kIgnoreNoActivate},
    {WM_WINDOWPOSCHANGED, sent | optional},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
    {WM_KILLFOCUS, sent | parent | defwinproc},
    {WM_SETFOCUS, sent | defwinproc},
};

TEST_F(MessageSequenceTest, CreatingAWindowSendsTheCreationMessagesInOrder) {
    WatchNewWindows();
    const HWND overlapped = CreateOverlapped();
    ASSERT_NE(overlapped, nullptr);
    expect_sequence(kCreateOverlapped, "CreateWindowExA (overlapped)");
    const HWND popup = CreatePopup();
    ASSERT_NE(popup, nullptr);
    expect_sequence(kCreatePopup, "CreateWindowExA (pop-up)");
}

TEST_F(MessageSequenceTest, ShowingAndHidingActivateAndDeactivate) {
    const HWND window = CreateOverlapped();
    Watch(window);
    ShowWindow(window, SW_SHOW);
    expect_sequence(kShowOverlapped, "ShowWindow(SW_SHOW)");
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(GetForegroundWindow(), window);

    ShowWindow(window, SW_HIDE);
    expect_sequence(kHideOverlapped, "ShowWindow(SW_HIDE)");
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(MessageSequenceTest, MaximisingAHiddenWindowShowsItWithoutWmShowWindow) {
    const HWND window = CreateOverlapped();
    Watch(window);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    expect_sequence(kShowMaximized, "ShowWindow(SW_SHOWMAXIMIZED)");
    EXPECT_TRUE(IsZoomed(window));
}

TEST_F(MessageSequenceTest, SetWindowPosAsksChangesAndNotifies) {
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Watch(window);
    SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    expect_sequence(kResize, "SetWindowPos (resize)");
    SetWindowPos(window, nullptr, 30, 40, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    expect_sequence(kMove, "SetWindowPos (move)");
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right - rect.left, 500);
}

TEST_F(MessageSequenceTest, DestroyingWindowsDeactivatesAndOrdersDestroyMessages) {
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Watch(window);
    DestroyWindow(window);
    expect_sequence(kDestroyOverlapped, "DestroyWindow (visible, active)");

    const HWND parentWindow = CreateOverlapped();
    const HWND child = CreateChild(parentWindow, 7, WS_CHILD);
    Watch(parentWindow, sim::WatchRole::Parent);
    Watch(child);
    DestroyWindow(parentWindow);
    expect_sequence(kDestroyParentAndChild, "DestroyWindow (parent with a child)");
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(MessageSequenceTest, FocusAndActivationMoveWithKillBeforeSet) {
    const HWND first = CreateOverlapped("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND child = CreateChild(first, 3);
    Watch(first, sim::WatchRole::Parent);
    Watch(child);
    EXPECT_EQ(SetFocus(child), first);
    expect_sequence(kFocusChild, "SetFocus(child)");
    SetFocus(first);

    const HWND second = CreateOverlapped("second", WS_OVERLAPPEDWINDOW);
    ShowWindow(second, SW_SHOWNOACTIVATE);
    ASSERT_EQ(GetActiveWindow(), first);
    Watch(second);
    ClearRecording();
    EXPECT_EQ(SetActiveWindow(second), first);
    expect_sequence(kActivateSibling, "SetActiveWindow(second)");
    EXPECT_EQ(GetForegroundWindow(), second);
}

// A handler that moves the focus while it loses it wins: the desktop checks again.
LRESULT StealFocusOnKill(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KILLFOCUS) {
        if (HWND thief = GetDlgItem(hwnd, 2)) {
            SetFocus(thief);
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(MessageSequenceTest, AHandlerThatMovesTheFocusMeanwhileWins) {
    RegisterTestClass("Stealer", StealFocusOnKill);
    const HWND stealer = CreateWindowExA(0, "Stealer", "stealer", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                         0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    const HWND target = CreateChild(stealer, 1);
    const HWND thief = CreateChild(stealer, 2);
    ASSERT_EQ(GetFocus(), stealer);
    SetFocus(target);
    EXPECT_EQ(GetFocus(), thief);
}

TEST_F(MessageSequenceTest, AKnownGapMarkFailsOnceTheSequencePasses) {
    const HWND window = CreateOverlapped();
    Watch(window);
    ShowWindow(window, SW_SHOW);
    constexpr ExpectedMessage kNothing[] = {{WM_NULL, sent}};
    expect_sequence(kNothing, "a gap that is still open", Gap::Known);  // differs: no failure
}

}  // namespace
}  // namespace zr::test

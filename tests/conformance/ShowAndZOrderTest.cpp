// Show states and the z-order with its topmost band, as the lockdown's cover window and the
// hiding of other programs' windows rely on them.
#include "Conformance.h"

namespace zr::conformance {
namespace {

using ShowAndZOrderTest = ConformanceTest;

// Whether `upper` comes before `lower` among the top-level windows, from the top.
bool IsAbove(HWND upper, HWND lower) {
    for (HWND window = GetWindow(upper, GW_HWNDNEXT); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == lower) {
            return true;
        }
    }
    return false;
}

bool IsTopmost(HWND window) {
    return (static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_TOPMOST) != 0;
}

TEST_F(ShowAndZOrderTest, ShowWindowAnswersWhetherTheWindowWasVisible) {
    const HWND window = CreateOwnWindow("states");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(ShowWindow(window, SW_SHOWMAXIMIZED));
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_HIDE));
}

TEST_F(ShowAndZOrderTest, TheTopmostBandStaysAboveTheOtherWindows) {
    const HWND first = CreateOwnWindow("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND second = CreateOwnWindow("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND third = CreateOwnWindow("third", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(IsAbove(third, second));
    EXPECT_TRUE(IsAbove(second, first));

    ASSERT_TRUE(
        SetWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(IsTopmost(first));
    EXPECT_TRUE(IsAbove(first, third));
    // A window brought to the top of its band stays below the topmost ones.
    ASSERT_TRUE(
        SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(IsAbove(first, third));

    ASSERT_TRUE(
        SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_FALSE(IsTopmost(first));
}

// The cover window is made topmost by its extended style; only SetWindowPos moves a window into
// the band, so the style written with SetWindowLongA does not stay.
TEST_F(ShowAndZOrderTest, TheTopmostStyleWrittenDirectlyDoesNotMoveTheWindow) {
    const HWND lower = CreateOwnWindow("lower", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND upper = CreateOwnWindow("upper", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(lower && upper);
    SetWindowLongA(lower, GWL_EXSTYLE,
                   GetWindowLongA(lower, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOPMOST));
    EXPECT_FALSE(IsTopmost(lower));
    EXPECT_TRUE(IsAbove(upper, lower));
}

TEST_F(ShowAndZOrderTest, AnotherProgramsWindowGoesIntoTheTopmostBand) {
    const HWND own = CreateOwnWindow("own", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND other = StartOtherProgram();
    ASSERT_TRUE(own && other);
    ASSERT_TRUE(SetWindowPos(own, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(IsAbove(own, other));
    EXPECT_TRUE(
        SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    Pump(50);
    EXPECT_TRUE(IsTopmost(other));
    EXPECT_TRUE(IsAbove(other, own));
}

}  // namespace
}  // namespace zr::conformance

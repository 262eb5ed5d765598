// Window placement of another program's windows, as the lockdown hides and gives them back: the
// record read, a hide through the show command, and the way back to the state it had.
#include <sstream>
#include <string>

#include "Conformance.h"

namespace zr::conformance {
namespace {

using PlacementTest = ConformanceTest;

WINDOWPLACEMENT PlacementOf(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    EXPECT_TRUE(GetWindowPlacement(window, &placement));
    return placement;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& rect) {
    // A stream, not a chain of +: mingw-w64's GCC 12 warns falsely about the latter (-Wrestrict).
    std::ostringstream text;
    text << '(' << rect.left << ',' << rect.top << ")-(" << rect.right << ',' << rect.bottom << ')';
    return text.str();
}

TEST_F(PlacementTest, TheRecordOfAnotherProgramsWindowNamesItsStateAndNormalPosition) {
    OtherWindow normal;
    const HWND window = StartOtherProgram(normal);
    ASSERT_NE(window, nullptr);
    const WINDOWPLACEMENT placement = PlacementOf(window);
    EXPECT_EQ(placement.length, 44u);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(placement.flags, 0u);
    EXPECT_TRUE(SameRect(placement.rcNormalPosition, normal.rect))
        << Show(placement.rcNormalPosition);

    OtherWindow maximized;
    maximized.title = "maximized";
    maximized.show = SW_SHOWMAXIMIZED;
    const HWND big = StartOtherProgram(maximized);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(IsZoomed(big));
    const WINDOWPLACEMENT bigPlacement = PlacementOf(big);
    EXPECT_EQ(bigPlacement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    ExpectConforms(SameRect(bigPlacement.rcNormalPosition, maximized.rect),
                   "a window shown maximized keeps its created rectangle as its normal position, "
                   "not " +
                       Show(bigPlacement.rcNormalPosition),
                   WineGap::Known);

    OtherWindow minimized;
    minimized.title = "minimized";
    minimized.show = SW_SHOWMINNOACTIVE;
    const HWND small = StartOtherProgram(minimized);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(IsIconic(small));
    EXPECT_EQ(PlacementOf(small).showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
}

// The lockdown's hide and give-back of another program's window: the show command of a hidden
// window still names the state it comes back in, and the normal position is kept.
TEST_F(PlacementTest, AnotherProgramsWindowHidesAndComesBackAsItWas) {
    OtherWindow other;
    other.show = SW_SHOWMAXIMIZED;
    const HWND window = StartOtherProgram(other);
    ASSERT_NE(window, nullptr);
    WINDOWPLACEMENT placement = PlacementOf(window);
    const WINDOWPLACEMENT saved = placement;
    placement.showCmd = SW_HIDE;
    const BOOL hidden = SetWindowPlacement(window, &placement);
    Pump(50);
    ExpectConforms(hidden != FALSE && !IsWindowVisible(window),
                   "SetWindowPlacement hides another program's window", WineGap::Known);
    if (IsWindowVisible(window)) {
        return;  // the rest needs the window hidden
    }
    const WINDOWPLACEMENT whileHidden = PlacementOf(window);
    EXPECT_EQ(whileHidden.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(SameRect(whileHidden.rcNormalPosition, other.rect))
        << Show(whileHidden.rcNormalPosition);

    EXPECT_TRUE(SetWindowPlacement(window, &saved));
    Pump(50);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(SameRect(PlacementOf(window).rcNormalPosition, other.rect));
}

// A hung program takes an asynchronous placement without holding the caller up.
TEST_F(PlacementTest, AnAsynchronousPlacementDoesNotWaitForAHungProgram) {
    const HWND window = StartOtherProgram();
    ASSERT_NE(window, nullptr);
    environment().HangOtherProgram(window);
    WINDOWPLACEMENT placement = PlacementOf(window);
    placement.flags |= WPF_ASYNCWINDOWPLACEMENT;
    placement.showCmd = SW_HIDE;
    const DWORD start = GetTickCount();
    const BOOL result = SetWindowPlacement(window, &placement);
    EXPECT_LT(GetTickCount() - start, 1000u);
    ExpectConforms(result != FALSE, "an asynchronous SetWindowPlacement to a hung window succeeds",
                   WineGap::Known);
    // The hung window cannot act on it.
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(PlacementTest, AMessageToAHungProgramTimesOut) {
    const HWND window = StartOtherProgram();
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer), 0);
    environment().HangOtherProgram(window);
    SetLastError(0);
    EXPECT_EQ(SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
}

}  // namespace
}  // namespace zr::conformance

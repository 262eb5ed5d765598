// The foreground and activation rules the process watch relies on: giving the foreground to
// another program's window and taking it back, windows shown without activation, and which
// window the system activates when the active one is hidden.
#include "Conformance.h"

namespace zr::conformance {
namespace {

using ActivationTest = ConformanceTest;

TEST_F(ActivationTest, TheForegroundGoesToAnotherProgramAndComesBack) {
    const HWND own = CreateOwnWindow("own", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(SetForegroundWindow(own));
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == own; }));
    EXPECT_EQ(GetActiveWindow(), own);

    const HWND other = StartOtherProgram();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(SetForegroundWindow(other));
    const bool otherInFront = PumpUntil([&] { return GetForegroundWindow() == other; });
    ExpectConforms(otherInFront, "SetForegroundWindow brings another program's window to the front",
                   WineGap::Unsettled);
    if (otherInFront) {
        // The program's thread has no active window while another program's is in front.
        EXPECT_TRUE(PumpUntil([] { return GetActiveWindow() == nullptr; }));
    }

    EXPECT_TRUE(SetForegroundWindow(own));
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == own; }));
    EXPECT_EQ(GetActiveWindow(), own);
}

TEST_F(ActivationTest, AWindowShownWithoutActivationLeavesTheForegroundAlone) {
    const HWND own = CreateOwnWindow("own", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(SetForegroundWindow(own));
    // Under Wine the foreground moves only once the display server has said so.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == own; }));
    const HWND quiet = CreateOwnWindow("quiet", WS_POPUP, WS_EX_TOOLWINDOW);
    ASSERT_NE(quiet, nullptr);
    ShowWindow(quiet, SW_SHOWNOACTIVATE);
    Pump(20);
    EXPECT_TRUE(IsWindowVisible(quiet));
    EXPECT_EQ(GetForegroundWindow(), own);
    ShowWindow(quiet, SW_HIDE);
    ShowWindow(quiet, SW_SHOWNA);
    Pump(20);
    ExpectConforms(GetForegroundWindow() == own,
                   "the program's own window shown again with SW_SHOWNA leaves the foreground "
                   "where it was",
                   WineGap::Unsettled);

    const HWND other = StartOtherProgram();  // shown without activation
    ASSERT_NE(other, nullptr);
    Pump(50);
    EXPECT_TRUE(IsWindowVisible(other));
    ExpectConforms(GetForegroundWindow() == own,
                   "another program's window shown with SW_SHOWNOACTIVATE leaves the foreground "
                   "where it was",
                   WineGap::Unsettled);
}

TEST_F(ActivationTest, HidingTheActiveWindowActivatesTheNextWindowThatTakesActivation) {
    const HWND first = CreateOwnWindow("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(SetForegroundWindow(first));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == first; }));
    // Above the first window, but never activated by the system.
    const HWND overlay = CreateOwnWindow("overlay", WS_POPUP, WS_EX_NOACTIVATE);
    ShowWindow(overlay, SW_SHOWNA);
    const HWND second = CreateOwnWindow("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(first && overlay && second);
    ASSERT_TRUE(SetForegroundWindow(second));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
    ShowWindow(second, SW_HIDE);
    Pump(20);
    char title[64] = {};
    GetWindowTextA(GetForegroundWindow(), title, sizeof title);
    ExpectConforms(GetActiveWindow() == first && GetForegroundWindow() == first,
                   std::string("the window activated next passes over a WS_EX_NOACTIVATE one; in "
                               "front: \"") +
                       title + "\"",
                   WineGap::Known);
}

}  // namespace
}  // namespace zr::conformance

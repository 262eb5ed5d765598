#include <gtest/gtest.h>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using PlacementTest = DesktopTest;

WINDOWPLACEMENT PlacementOf(HWND hwnd) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    EXPECT_TRUE(GetWindowPlacement(hwnd, &placement));
    return placement;
}

// Hides a window the way the shell concealment does: restore-to-maximised, show command 0.
WINDOWPLACEMENT HideByPlacement(HWND hwnd) {
    WINDOWPLACEMENT saved = PlacementOf(hwnd);
    saved.flags = WPF_RESTORETOMAXIMIZED;
    WINDOWPLACEMENT hide = saved;
    hide.showCmd = SW_HIDE;
    EXPECT_TRUE(SetWindowPlacement(hwnd, &hide));
    return saved;
}

void GiveBack(HWND hwnd, WINDOWPLACEMENT saved) {
    saved.flags = 6;  // restore-to-maximised and the asynchronous bit
    EXPECT_TRUE(SetWindowPlacement(hwnd, &saved));
    saved.flags = 9;  // the minimum position and an unknown bit, tolerated
    EXPECT_TRUE(SetWindowPlacement(hwnd, &saved));
}

TEST_F(PlacementTest, ReportsTheStateNotTheVisibility) {
    const HWND window = CreateOverlapped();
    WINDOWPLACEMENT placement = PlacementOf(window);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));  // hidden, yet "normal"
    EXPECT_EQ(placement.flags, 0u);
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    EXPECT_EQ(placement.rcNormalPosition.right, 500);

    ShowWindow(window, SW_SHOWMAXIMIZED);
    EXPECT_EQ(PlacementOf(window).showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    ShowWindow(window, SW_SHOWMINIMIZED);
    placement = PlacementOf(window);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(placement.rcNormalPosition.left, 100);  // the normal rectangle survives both
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(PlacementOf(window).showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
}

TEST_F(PlacementTest, ChecksTheRecordLengthAsWindowsDoes) {
    const HWND window = CreateOverlapped();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement - 4;
    EXPECT_FALSE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetWindowPlacement(window, &placement));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(PlacementTest, RoundTripsNormalMinimisedAndMaximisedWindows) {
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    WINDOWPLACEMENT placement = PlacementOf(window);
    placement.rcNormalPosition = {10, 20, 310, 220};
    placement.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(SetWindowPlacement(window, &placement));
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 220);

    placement.showCmd = SW_SHOWMINIMIZED;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    ASSERT_TRUE(SetWindowPlacement(window, &placement));
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(window));  // the record said: restore to maximised

    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(window));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 10);
}

TEST_F(PlacementTest, HiddenWindowsComeBackInTheirOldState) {
    const HWND minimised = CreateOverlapped("min", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(minimised, SW_MINIMIZE);
    const HWND maximised = CreateOverlapped("max", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(maximised, SW_MAXIMIZE);
    const HWND normal = CreateOverlapped("normal", WS_OVERLAPPEDWINDOW | WS_VISIBLE);

    const WINDOWPLACEMENT savedMin = HideByPlacement(minimised);
    const WINDOWPLACEMENT savedMax = HideByPlacement(maximised);
    const WINDOWPLACEMENT savedNormal = HideByPlacement(normal);
    EXPECT_FALSE(IsWindowVisible(minimised));
    EXPECT_FALSE(IsWindowVisible(maximised));
    EXPECT_FALSE(IsWindowVisible(normal));

    GiveBack(minimised, savedMin);
    GiveBack(maximised, savedMax);
    GiveBack(normal, savedNormal);
    EXPECT_TRUE(IsWindowVisible(minimised));
    EXPECT_TRUE(IsIconic(minimised));
    EXPECT_TRUE(IsWindowVisible(maximised));
    EXPECT_TRUE(IsZoomed(maximised));
    EXPECT_TRUE(IsWindowVisible(normal));
    RECT rect{};
    GetWindowRect(normal, &rect);
    EXPECT_EQ(rect.left, savedNormal.rcNormalPosition.left);
}

TEST_F(PlacementTest, MaximisedWindowsCoverTheirMonitorsWorkAreaOrTheWholeMonitor) {
    const HWND captioned = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(captioned, SW_MAXIMIZE);
    RECT client{};
    GetClientRect(captioned, &client);
    POINT origin{0, 0};
    ClientToScreen(captioned, &origin);
    // The frame lies outside the work area (1920 x 1040); caption and client fill it.
    RECT window{};
    GetWindowRect(captioned, &window);
    EXPECT_EQ(window.left, -8);
    EXPECT_EQ(window.right, 1928);
    EXPECT_EQ(window.bottom, 1048);
    EXPECT_EQ(origin.y + client.bottom, 1040);

    const HWND borderless = CreatePopup("full", WS_POPUP | WS_VISIBLE);
    ShowWindow(borderless, SW_MAXIMIZE);
    GetWindowRect(borderless, &window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 1920);
    EXPECT_EQ(window.bottom, 1080);
}

TEST_F(PlacementTest, SetWindowLongKeepsTheTopmostBitAsWindowsDoes) {
    const HWND window = CreatePopup("cover", WS_POPUP | WS_VISIBLE);
    const LONG before = GetWindowLongA(window, GWL_EXSTYLE);
    SetWindowLongA(window, GWL_EXSTYLE, before | WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowLongA(window, GWL_EXSTYLE, 0);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(PlacementTest, AdjustWindowRectExUsesTheFrameMetrics) {
    RECT rect{0, 0, 100, 100};
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(rect.left, -8);
    EXPECT_EQ(rect.top, -31);
    EXPECT_EQ(rect.right, 108);
    RECT dialog{0, 0, 100, 100};
    AdjustWindowRectEx(&dialog, WS_POPUP | WS_CAPTION, FALSE, 0);
    EXPECT_EQ(dialog.left, -3);
    EXPECT_EQ(dialog.top, -26);
    RECT withMenu{0, 0, 100, 100};
    AdjustWindowRectEx(&withMenu, WS_POPUP, TRUE, 0);
    EXPECT_EQ(withMenu.top, -GetSystemMetrics(SM_CYMENU));
}

TEST_F(PlacementTest, StyleAndPlacementChangesAreJournaledWithTheValueReplaced) {
    const HWND window = CreateOverlapped("journaled", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    desktop().journal().Clear();
    WINDOWPLACEMENT placement = PlacementOf(window);
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
    const auto entries = desktop().journal().EntriesFor("SetWindowPlacement");
    ASSERT_FALSE(entries.empty());
    bool hidden = false;
    for (const sim::JournalEntry& entry : entries) {
        if (entry.before == "visible" && entry.after == "hidden") {
            hidden = true;
            EXPECT_NE(entry.target.find("TestWindow \"journaled\""), std::string::npos);
        }
    }
    EXPECT_TRUE(hidden);
    EnableWindow(window, FALSE);
    const auto disabled = desktop().journal().EntriesFor("EnableWindow");
    ASSERT_EQ(disabled.size(), 1u);
    EXPECT_EQ(disabled[0].before, "enabled");
    EXPECT_EQ(disabled[0].after, "disabled");
}

}  // namespace
}  // namespace zr::test

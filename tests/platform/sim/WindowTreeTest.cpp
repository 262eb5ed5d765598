#include <gtest/gtest.h>

#include <vector>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using WindowTreeTest = DesktopTest;

std::vector<HWND> TopLevelOrder() {
    std::vector<HWND> order;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        order.push_back(hwnd);
    }
    return order;
}

TEST_F(WindowTreeTest, StaleHandlesNeverNameANewWindow) {
    const HWND first = CreateOverlapped("first");
    ASSERT_TRUE(DestroyWindow(first));
    const HWND second = CreateOverlapped("second");  // takes the freed slot
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(ShowWindow(first, SW_SHOW));
    EXPECT_EQ(GetWindowTextA(first, nullptr, 0), 0);
    char title[16] = {};
    GetWindowTextA(second, title, sizeof title);
    EXPECT_STREQ(title, "second");
}

TEST_F(WindowTreeTest, ZOrderKeepsTheTopmostBandAndOwnedWindowsAboveTheirOwner) {
    const HWND a = CreateOverlapped("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND b = CreateOverlapped("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND topmost = CreatePopup("topmost", WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST);
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{topmost, b, a}));
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), topmost);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), topmost);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), nullptr);

    // Activating a normal window brings it to the top of its band only.
    ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{topmost, a, b}));

    // HWND_TOPMOST enters the band, HWND_NOTOPMOST leaves it just below the band.
    ASSERT_TRUE(SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{b, topmost, a}));
    ASSERT_TRUE(SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{topmost, b, a}));
    // HWND_BOTTOM takes a topmost window out of its band (without activation, which would
    // bring it to the top instead).
    ASSERT_TRUE(
        SetWindowPos(topmost, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_FALSE(GetWindowLongA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TopLevelOrder().back(), topmost);

    // An owned window stays above its owner, even when the owner comes to the top.
    const HWND owned = CreatePopup("owned", WS_POPUP | WS_VISIBLE, a);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), a);
    ASSERT_TRUE(SetWindowPos(owned, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    ASSERT_TRUE(BringWindowToTop(b));
    ASSERT_TRUE(BringWindowToTop(a));
    const std::vector<HWND> order = TopLevelOrder();
    EXPECT_EQ(order[0], owned);
    EXPECT_EQ(order[1], a);
}

TEST_F(WindowTreeTest, ChildrenAreListedInCreationOrderAndWalkedDepthFirst) {
    const HWND parent = CreateOverlapped();
    const HWND first = CreateChild(parent, 1);
    const HWND second = CreateChild(parent, 2);
    const HWND grandchild = CreateChild(first, 3);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetParent(grandchild), first);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(first, second));

    std::vector<HWND> walked;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walked));
    EXPECT_EQ(walked, (std::vector<HWND>{first, grandchild, second}));
}

TEST_F(WindowTreeTest, EnumWindowsStopsWhenTheCallbackSaysSo) {
    CreateOverlapped("one");
    CreateOverlapped("two");
    CreateOverlapped("three");
    int seen = 0;
    const BOOL finished = EnumWindows(
        [](HWND, LPARAM param) {
            int& count = *reinterpret_cast<int*>(param);
            return ++count < 2 ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, 2);
}

TEST_F(WindowTreeTest, FindWindowMatchesClassInAnyCaseAndTitleExactly) {
    const HWND window = CreateOverlapped("Exam Window");
    EXPECT_EQ(FindWindowA("testwindow", nullptr), window);
    EXPECT_EQ(FindWindowA(nullptr, "Exam Window"), window);
    EXPECT_EQ(FindWindowA("TESTWINDOW", "Exam Window"), window);
    EXPECT_EQ(FindWindowA(nullptr, "exam window"), nullptr);
    EXPECT_EQ(FindWindowA("TestWindow", "Exam"), nullptr);
    EXPECT_EQ(FindWindowW(u"TestWindow", u"Exam Window"), window);
    // Children are not top-level windows.
    const HWND child = CreateChild(window, 5);
    SetWindowTextA(child, "child only");
    EXPECT_EQ(FindWindowA(nullptr, "child only"), nullptr);
}

TEST_F(WindowTreeTest, VisibilityNeedsEveryAncestorVisible) {
    const HWND parent = CreateOverlapped();
    const HWND child = CreateChild(parent, 1, WS_CHILD | WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowTreeTest, GetParentGivesAPopupsOwnerAndAChildsParent) {
    const HWND owner = CreateOverlapped();
    const HWND popup = CreatePopup("popup", WS_POPUP, owner);
    const HWND ownedOverlapped = CreateOverlapped("owned", WS_OVERLAPPEDWINDOW, owner);
    const HWND child = CreateChild(owner);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_EQ(GetParent(ownedOverlapped), nullptr);
    EXPECT_EQ(GetWindow(ownedOverlapped, GW_OWNER), owner);
}

TEST_F(WindowTreeTest, SetParentMovesAChildKeepingItsRelativePosition) {
    const HWND first = CreateOverlapped();
    const HWND second = CreateOverlapped();
    const HWND child = CreateChild(first);
    EXPECT_EQ(SetParent(child, second), first);
    EXPECT_EQ(GetParent(child), second);
    EXPECT_EQ(GetWindow(first, GW_CHILD), nullptr);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    POINT parentOrigin{0, 0};
    ClientToScreen(second, &parentOrigin);
    EXPECT_EQ(origin.x - parentOrigin.x, 10);
    EXPECT_EQ(SetParent(second, child), nullptr);  // a window under its own child
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WindowTreeTest, ClassesAreRegisteredOncePerModuleAndFoundCaseInsensitively) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "testwindow";
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    EXPECT_NE(GetClassInfoExA(nullptr, "TESTWINDOW", &info), 0);
    EXPECT_EQ(info.lpfnWndProc, &DefWindowProcA);
    EXPECT_NE(GetClassInfoExA(nullptr, "BUTTON", &info), 0);
    const HWND window = CreateOverlapped();
    EXPECT_FALSE(UnregisterClassA("TestWindow", nullptr));  // a window still uses it
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("TestWindow", nullptr));
    EXPECT_EQ(CreateOverlapped(), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

}  // namespace
}  // namespace zr::test

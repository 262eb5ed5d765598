#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Input.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Journal.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

TEST_F(DefaultMachineTest, HasATopmostTaskbarOfExplorerAndOtherApplications) {
    const HWND taskbar = FindWindowW(u"Shell_TrayWnd", nullptr);
    ASSERT_NE(taskbar, nullptr);
    EXPECT_EQ(FindWindowA("Shell_traywnd", nullptr), taskbar);
    EXPECT_EQ(GetTopWindow(nullptr), taskbar);
    EXPECT_TRUE(GetWindowLongA(taskbar, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DWORD process = 0;
    GetWindowThreadProcessId(taskbar, &process);
    EXPECT_EQ(process, sim::kExplorerProcessId);
    RECT rect{};
    GetWindowRect(taskbar, &rect);
    EXPECT_EQ(rect.top, 1040);
    EXPECT_EQ(rect.bottom, 1080);
    EXPECT_EQ(FindWindowA("Shell_SecondaryTrayWnd", nullptr), nullptr);

    const HWND editor = FindWindowA("TextEditor", nullptr);
    EXPECT_TRUE(IsZoomed(editor));
    EXPECT_TRUE(IsIconic(FindWindowA("Calculator", nullptr)));
    EXPECT_FALSE(IsWindowVisible(FindWindowA("ToolWindow", nullptr)));
    EXPECT_EQ(GetForegroundWindow(), FindWindowA("MailClient", nullptr));
    char title[64];
    EXPECT_EQ(GetWindowTextA(editor, title, sizeof title), 23);
    EXPECT_STREQ(title, "notes.txt - Text Editor");
}

TEST_F(DefaultMachineTest, HidingTheTaskbarByPlacementIsJournaledAndReversible) {
    const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(taskbar, &placement));
    placement.showCmd = SW_HIDE;
    ASSERT_TRUE(SetWindowPlacement(taskbar, &placement));
    EXPECT_FALSE(IsWindowVisible(taskbar));
    placement.showCmd = SW_SHOW;
    ASSERT_TRUE(SetWindowPlacement(taskbar, &placement));
    EXPECT_TRUE(IsWindowVisible(taskbar));
    EXPECT_FALSE(desktop().journal().EntriesFor("SetWindowPlacement").empty());
}

TEST_F(DefaultMachineTest, ClosingAForeignWindowActivatesTheNextOne) {
    const HWND mail = FindWindowA("MailClient", nullptr);
    PostMessageA(mail, WM_CLOSE, 0, 0);  // other applications answer at once
    EXPECT_FALSE(IsWindow(mail));
    EXPECT_EQ(GetForegroundWindow(), FindWindowA("TextEditor", nullptr));
}

// Keys no hook swallowed reach the shell: Alt+Tab brings the next application window, Ctrl+Esc
// and the Windows key pressed alone open the start menu (the taskbar comes to the front).
TEST_F(DefaultMachineTest, TheShellTakesItsShortcutsWhenNoHookSwallowsThem) {
    const HWND mail = FindWindowA("MailClient", nullptr);
    const HWND editor = FindWindowA("TextEditor", nullptr);
    const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    struct Case {
        const char* keys;
        std::function<void(sim::ScriptedUser&)> press;
        HWND foreground;
    };
    const Case cases[] = {
        {"Alt+Tab",
         [](sim::ScriptedUser& user) {
             user.PressKeys({VK_MENU, VK_TAB});
         },
         editor},
        {"Ctrl+Esc",
         [](sim::ScriptedUser& user) {
             user.PressKeys({VK_CONTROL, VK_ESCAPE});
         },
         taskbar},
        {"Windows", [](sim::ScriptedUser& user) { user.PressKey(VK_LWIN); }, taskbar},
        {"Windows+D",
         [](sim::ScriptedUser& user) {
             user.PressKeys({VK_LWIN, 'D'});
         },
         mail},
        {"Ctrl+Tab",
         [](sim::ScriptedUser& user) {
             user.PressKeys({VK_CONTROL, VK_TAB});
         },
         mail},
        {"Tab", [](sim::ScriptedUser& user) { user.PressKey(VK_TAB); }, mail},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetForegroundWindow(mail));
        desktop().journal().Clear();
        {
            sim::BatonGuard guard(desktop().baton());
            c.press(desktop().user());
        }
        RunFor(10);
        EXPECT_EQ(GetForegroundWindow(), c.foreground) << c.keys;
        const std::vector<sim::JournalEntry> entries = desktop().journal().Entries();
        const bool activationChanged = std::any_of(
            entries.begin(), entries.end(),
            [](const sim::JournalEntry& entry) { return entry.target == "foreground"; });
        EXPECT_EQ(activationChanged, c.foreground != mail) << c.keys;
        EXPECT_EQ((GetAsyncKeyState(VK_MENU) | GetAsyncKeyState(VK_CONTROL)) & 0x8000, 0) << c.keys;
    }
}

class TwoMonitorTest : public DesktopTest {
protected:
    TwoMonitorTest() : DesktopTest(Options()) {}
    static sim::DesktopOptions Options() {
        sim::DesktopOptions options;
        options.monitors = {{{0, 0, 1920, 1080}, true}, {{-1280, -200, 0, 824}, false}};
        return options;
    }
};

TEST_F(TwoMonitorTest, TheVirtualScreenSpansMonitorsLeftAndAboveThePrimary) {
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_REMOTESESSION), 0);
    const HWND secondary = FindWindowA("Shell_SecondaryTrayWnd", nullptr);
    ASSERT_NE(secondary, nullptr);
    RECT rect{};
    GetWindowRect(secondary, &rect);
    EXPECT_EQ(rect.left, -1280);
    EXPECT_EQ(rect.bottom, 824);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(128)), nullptr);
}

}  // namespace
}  // namespace zr::test

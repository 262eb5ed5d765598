#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/ProcessWide.h"
#include "lockdown/CoverWindow.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/LockdownTest.h"
#include "lockdown/TaskbarConcealment.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/MachineFacts.h"

namespace zr::test {
namespace {

// What a window looks like from outside: enough to tell whether it came back as it was.
struct WindowState {
    bool visible;
    bool minimized;
    bool maximized;
    RECT rect;
    WINDOWPLACEMENT placement;

    bool operator==(const WindowState& other) const {
        return visible == other.visible && minimized == other.minimized &&
               maximized == other.maximized && std::memcmp(&rect, &other.rect, sizeof rect) == 0 &&
               std::memcmp(&placement, &other.placement, sizeof placement) == 0;
    }
};

WindowState StateOf(HWND hwnd) {
    WindowState state{};
    state.visible = IsWindowVisible(hwnd) != FALSE;
    state.minimized = IsIconic(hwnd) != FALSE;
    state.maximized = IsZoomed(hwnd) != FALSE;
    GetWindowRect(hwnd, &state.rect);
    state.placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(hwnd, &state.placement);
    return state;
}

BOOL CollectWindow(HWND hwnd, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
    return TRUE;
}

std::map<HWND, WindowState> MachineWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    std::map<HWND, WindowState> states;
    for (HWND hwnd : windows) {
        states[hwnd] = StateOf(hwnd);
    }
    return states;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// Two monitors, the second left of and above the primary one, with the default machine's windows.
sim::DesktopOptions TwoMonitors() {
    sim::DesktopOptions options;
    options.monitors = {{{0, 0, 1920, 1080}, true}, {{-1280, -200, 0, 824}, false}};
    return options;
}

class ShellConcealmentTest : public LockdownTest {
protected:
    ShellConcealmentTest() : LockdownTest(TwoMonitors()) {
        m_main = CreateOverlapped("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }

    HWND Find(const char* className) { return FindWindowA(className, nullptr); }

    HWND m_main = nullptr;
    TaskbarState m_taskbars;
};

using TaskbarTest = LockdownMachineTest;

TEST_F(TaskbarTest, WithoutASecondaryTaskbarOnlyThePrimaryIsHiddenAndShown) {
    const HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    ASSERT_NE(taskbar, nullptr);
    const WindowState before = StateOf(taskbar);
    TaskbarState taskbars;
    HideTaskbars(taskbars);
    EXPECT_EQ(taskbars.primary.handle, taskbar);
    EXPECT_TRUE(taskbars.secondary.empty());
    EXPECT_FALSE(IsWindowVisible(taskbar));
    EXPECT_EQ(taskbars.primary.placement.length, sizeof(WINDOWPLACEMENT));

    ShowTaskbars(taskbars);
    EXPECT_EQ(StateOf(taskbar), before);
    for (const auto& entry : desktop().journal().EntriesFor("SetWindowPlacement")) {
        EXPECT_EQ(entry.target.find("Secondary"), std::string::npos) << entry.target;
    }
}

TEST_F(TaskbarTest, ATaskbarIsLookedUpUntilFoundAndThenKept) {
    TaskbarState taskbars;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().EndProcess(sim::kExplorerProcessId);
    }
    HideTaskbars(taskbars);
    EXPECT_EQ(taskbars.primary.handle, nullptr);
    ShowTaskbars(taskbars);  // nothing known, nothing shown
    EXPECT_TRUE(desktop().journal().EntriesFor("SetWindowPlacement").empty());

    // The shell comes back: the next call finds its taskbar.
    sim::ForeignWindowSetup setup;
    setup.className = sim::ForeignWindows::kTaskbarClass;
    setup.processId = sim::kExplorerProcessId;
    setup.rect = {0, 1040, 1920, 1080};
    setup.style = WS_POPUP;
    HWND taskbar = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        taskbar = desktop().foreignWindows().Create(setup);
    }
    HideTaskbars(taskbars);
    EXPECT_EQ(taskbars.primary.handle, taskbar);
    EXPECT_FALSE(IsWindowVisible(taskbar));

    // Shown and moved by someone else, it is hidden again and its new place saved.
    SetWindowPos(taskbar, nullptr, 0, 1000, 1920, 80, SWP_SHOWWINDOW | SWP_NOZORDER);
    HideTaskbars(taskbars);
    EXPECT_FALSE(IsWindowVisible(taskbar));
    EXPECT_EQ(taskbars.primary.placement.rcNormalPosition.top, 1000);
    ShowTaskbars(taskbars);
    EXPECT_TRUE(IsWindowVisible(taskbar));
    RECT rect{};
    GetWindowRect(taskbar, &rect);
    EXPECT_EQ(rect.top, 1000);

    // The shell restarts: its new taskbar window is found, hidden and shown in the old one's place.
    HWND restarted = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().EndProcess(sim::kExplorerProcessId);
        restarted = desktop().foreignWindows().Create(setup);
    }
    HideTaskbars(taskbars);
    EXPECT_EQ(taskbars.primary.handle, restarted);
    EXPECT_FALSE(IsWindowVisible(restarted));
    ShowTaskbars(taskbars);
    EXPECT_TRUE(IsWindowVisible(restarted));
}

TEST_F(ShellConcealmentTest, BothTaskbarsAreHiddenAndShownPrimaryFirst) {
    const HWND primary = Find("Shell_TrayWnd");
    const HWND secondary = Find("Shell_SecondaryTrayWnd");
    ASSERT_NE(secondary, nullptr);
    HideTaskbars(m_taskbars);
    HideTaskbars(m_taskbars);  // again, as every watch tick does
    ASSERT_EQ(m_taskbars.secondary.size(), 1u);
    EXPECT_EQ(m_taskbars.secondary[0].handle, secondary);
    EXPECT_FALSE(IsWindowVisible(primary));
    EXPECT_FALSE(IsWindowVisible(secondary));
    desktop().journal().Clear();
    ShowTaskbars(m_taskbars);
    std::vector<std::string> shown;
    for (const auto& entry : desktop().journal().EntriesFor("SetWindowPlacement")) {
        if (entry.after == "visible") {
            shown.push_back(entry.target.substr(0, entry.target.find(' ')));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Shell_TrayWnd", "Shell_SecondaryTrayWnd"}));
    EXPECT_TRUE(IsWindowVisible(primary));
    EXPECT_TRUE(IsWindowVisible(secondary));
}

// Three monitors in a row: two secondary taskbars, both of one class.
sim::DesktopOptions ThreeMonitors() {
    sim::DesktopOptions options;
    options.monitors = {
        {{0, 0, 1920, 1080}, true}, {{1920, 0, 3840, 1080}, false}, {{3840, 0, 5760, 1080}, false}};
    return options;
}

class ThreeMonitorTest : public LockdownTest {
protected:
    ThreeMonitorTest() : LockdownTest(ThreeMonitors()) {}

    static BOOL CollectSecondary(HWND hwnd, LPARAM parameter) {
        if (ClassOf(hwnd) == sim::ForeignWindows::kSecondaryTaskbarClass) {
            reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
        }
        return TRUE;
    }
    static std::vector<HWND> SecondaryTaskbars() {
        std::vector<HWND> found;
        EnumWindows(CollectSecondary, reinterpret_cast<LPARAM>(&found));
        return found;
    }
};

TEST_F(ThreeMonitorTest, EverySecondaryTaskbarIsHiddenKeptHiddenAndShownAgain) {
    const std::vector<HWND> secondary = SecondaryTaskbars();
    ASSERT_EQ(secondary.size(), 2u);
    std::vector<WindowState> before;
    for (HWND taskbar : secondary) {
        before.push_back(StateOf(taskbar));
    }
    TaskbarState taskbars;
    HideTaskbars(taskbars);
    ASSERT_EQ(taskbars.secondary.size(), 2u);
    for (HWND taskbar : secondary) {
        EXPECT_FALSE(IsWindowVisible(taskbar));
        EXPECT_TRUE(taskbars.Holds(taskbar));
    }
    // The shell shows the third monitor's taskbar again; the next call (a watch tick) hides it
    // without entering it twice.
    ShowWindow(secondary[1], SW_SHOWNA);
    HideTaskbars(taskbars);
    EXPECT_FALSE(IsWindowVisible(secondary[1]));
    EXPECT_EQ(taskbars.secondary.size(), 2u);

    // A fourth monitor plugged in during the session brings a taskbar the next call finds.
    sim::ForeignWindowSetup setup;
    setup.className = sim::ForeignWindows::kSecondaryTaskbarClass;
    setup.processId = sim::kExplorerProcessId;
    setup.rect = {5760, 1040, 7680, 1080};
    setup.style = WS_POPUP;
    HWND late = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        late = desktop().foreignWindows().Create(setup);
    }
    HideTaskbars(taskbars);
    EXPECT_FALSE(IsWindowVisible(late));
    EXPECT_EQ(taskbars.secondary.size(), 3u);

    ShowTaskbars(taskbars);
    for (std::size_t i = 0; i < secondary.size(); ++i) {
        EXPECT_EQ(StateOf(secondary[i]), before[i]) << i;
    }
    EXPECT_TRUE(IsWindowVisible(late));
    EXPECT_TRUE(IsWindowVisible(taskbars.primary.handle));
}

TEST_F(ShellConcealmentTest, EveryOtherVisibleWindowIsHiddenAndRemembered) {
    const HWND editor = Find("TextEditor");
    const HWND mail = Find("MailClient");
    const HWND calculator = Find("Calculator");
    const HWND tool = Find("ToolWindow");
    HideTaskbars(m_taskbars);
    HiddenWindowTable& hidden = ProcessWide().hiddenWindows;
    HWND cover = nullptr;
    ASSERT_TRUE(ConcealDesktop(m_main, nullptr, hidden, cover));

    std::vector<HWND> expected = {editor, mail, calculator};
    std::sort(expected.begin(), expected.end());
    std::vector<HWND> entered;
    for (const auto& [hwnd, placement] : hidden) {
        entered.push_back(hwnd);
        EXPECT_FALSE(IsWindowVisible(hwnd)) << ClassOf(hwnd);
    }
    // Neither the main window, nor the invisible tool window, nor the already hidden taskbars.
    EXPECT_EQ(entered, expected);
    EXPECT_EQ(hidden.count(tool), 0u);
    EXPECT_TRUE(IsWindowVisible(m_main));
    EXPECT_EQ(hidden.at(editor).showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(hidden.at(calculator).showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // A minimised window keeps how it restores: this one to its normal size.
    EXPECT_EQ(hidden.at(calculator).flags, 0u);
}

TEST_F(ShellConcealmentTest, TheCoverWindowSpansEveryMonitorAndTakesNoInput) {
    HWND cover = nullptr;
    ASSERT_TRUE(ConcealDesktop(m_main, nullptr, ProcessWide().hiddenWindows, cover));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(ClassOf(cover), kCoverWindowClass);
    RECT rect{};
    GetWindowRect(cover, &rect);
    EXPECT_EQ(rect.left, -1280);
    EXPECT_EQ(rect.top, -200);
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1080);
    // Pop-up, visible, disabled, thin border (every top-level window clips its siblings).
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(cover, GWL_STYLE)) & ~WS_CLIPSIBLINGS, 0x98800000u);
    EXPECT_TRUE(IsWindowVisible(cover));
    EXPECT_FALSE(IsWindowEnabled(cover));
    EXPECT_EQ(ProcessWide().hiddenWindows.count(cover), 0u);

    // The browser shown afterwards, as start-up does, lies in front of it.
    ShowWindow(m_main, SW_SHOWMAXIMIZED);
    HWND above = cover;
    while (above != nullptr && above != m_main) {
        above = GetWindow(above, GW_HWNDPREV);
    }
    EXPECT_EQ(above, m_main);
}

TEST_F(ShellConcealmentTest, TheCoverWindowIgnoresCloseRequestsAndOnlyItsDestructionEndsTheLoop) {
    HWND cover = nullptr;
    ASSERT_TRUE(ConcealDesktop(m_main, nullptr, ProcessWide().hiddenWindows, cover));
    // Another program asks it to close, directly or through its system menu.
    SendMessageA(cover, WM_CLOSE, 0, 0);
    SendMessageA(cover, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(cover));
    EXPECT_TRUE(IsWindowVisible(cover));
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    DestroyWindow(cover);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(ShellConcealmentTest, AFailedCoverWindowAnswersFalseAndLeavesTheWindowsHidden) {
    RegisterTestClass(kCoverWindowClass);  // the class name is taken
    HWND cover = nullptr;
    EXPECT_FALSE(ConcealDesktop(m_main, nullptr, ProcessWide().hiddenWindows, cover));
    EXPECT_EQ(cover, nullptr);
    EXPECT_FALSE(IsWindowVisible(Find("MailClient")));
}

TEST_F(ShellConcealmentTest, AfterReleaseTheMachineIsAsItWasBefore) {
    const std::map<HWND, WindowState> before = MachineWindows();
    // Start-up's order, then exit's.
    HideTaskbars(m_taskbars);
    HWND cover = nullptr;
    ASSERT_TRUE(ConcealDesktop(m_main, nullptr, ProcessWide().hiddenWindows, cover));
    ShowTaskbars(m_taskbars);
    ReleaseHiddenWindows(ProcessWide().hiddenWindows);

    std::map<HWND, WindowState> after = MachineWindows();
    after.erase(cover);  // the cover window goes with the process
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [hwnd, state] : before) {
        EXPECT_EQ(after.at(hwnd), state) << ClassOf(hwnd);
    }
    EXPECT_TRUE(IsIconic(Find("Calculator")));
    EXPECT_TRUE(IsZoomed(Find("TextEditor")));

    // The journal agrees: each window hidden during the session (three applications and two
    // taskbars) was shown again, once.
    std::map<std::string, std::vector<std::string>> visibility;
    for (const auto& entry : desktop().journal().Entries()) {
        if (entry.after == "hidden" || entry.after == "visible") {
            visibility[entry.target].push_back(entry.after);
        }
    }
    int hiddenAndShown = 0;
    for (const auto& [target, changes] : visibility) {
        if (changes.front() == "hidden") {
            EXPECT_EQ(changes, (std::vector<std::string>{"hidden", "visible"})) << target;
            ++hiddenAndShown;
        }
    }
    EXPECT_EQ(hiddenAndShown, 5);
}

TEST_F(ShellConcealmentTest, ReleaseSkipsWindowsThatHaveGoneAndRepaintsTheTaskbar) {
    const HWND editor = Find("TextEditor");
    HWND cover = nullptr;
    ConcealDesktop(m_main, nullptr, ProcessWide().hiddenWindows, cover);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().EndProcess(sim::kMailClientProcessId);
    }
    ReleaseHiddenWindows(ProcessWide().hiddenWindows);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(Find("MailClient"), nullptr);
    // The table is never emptied: a second release finds the same entries.
    EXPECT_EQ(ProcessWide().hiddenWindows.size(), 5u);
}

}  // namespace
}  // namespace zr::test

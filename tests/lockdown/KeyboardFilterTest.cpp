/*
 * Drives the keyboard filter on a simulated desktop and checks which key presses and commands
 * reach the program's two windows. Each test builds a visible frame and a child view of a
 * recording window class and gives the view the focus. It installs the filter with a TestHost that
 * supplies settings and the focused element, then plays keystrokes through the scripted user and
 * lets the simulation run. RecordingProcedure appends key-down, system key-down and command
 * messages to the fixture's list through a global pointer the fixture sets and clears, and the
 * tests compare that list with the deliveries they expect.
 */
#include "lockdown/KeyboardFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProcessWide.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/KeyboardFilterHost.h"
#include "lockdown/KeyboardFilterThread.h"
#include "lockdown/LockdownTest.h"
#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Journal.h"
#include "platform/sim/Machine.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/Threads.h"
#include "resources/ResourceIds.h"

namespace zr::test {
namespace {

// The application as the filter sees it: settings and the focused element the test sets.
class TestHost final : public KeyboardFilterHost {
public:
    // Returns the field as it is now, so a setting changed after installation is what the filter
    // reads next; the Alt+F4 test relies on this.
    KeyboardFilterSettings ReadSettings() override { return settings; }
    FocusedElement ReadFocusedElement() override { return focus; }
    HWND MainViewWindow() override { return view; }
    HWND MainFrameWindow() override { return frame; }
    void WriteLogLine(std::string_view line) override { logLines.emplace_back(line); }

    KeyboardFilterSettings settings;
    // With this default focus, Backspace reaches the view, as the first press in the focus test
    // shows.
    FocusedElement focus{FocusedElement::Kind::Element, "INPUT", true};
    // Both handles stay null until the fixture creates the windows.
    HWND view = nullptr;
    HWND frame = nullptr;
    // Each line the filter writes through the host; the re-installation test expects exactly one.
    std::vector<std::string> logLines;
};

// One recorded message; lParam is left out, so comparisons never depend on it.
struct Delivery {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    // The defaulted comparison matches all three fields and lets EXPECT_EQ compare whole vectors.
    bool operator==(const Delivery&) const = default;
};
// Google Test finds this by argument-dependent lookup and prints a failing Delivery as handle, hex
// message and hex wParam; std::dec puts the stream back.
void PrintTo(const Delivery& delivery, std::ostream* out) {
    *out << "{" << delivery.hwnd << ", 0x" << std::hex << delivery.message << ", 0x"
         << delivery.wParam << std::dec << "}";
}
// Global because a window procedure gets no pointer to the fixture; null outside a test, so
// nothing is recorded after teardown.
std::vector<Delivery>* g_deliveries = nullptr;

// Records what reaches the program's windows: key presses and commands.
LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Key releases, characters and other messages are ignored, so expectations list only presses
    // and commands.
    if (g_deliveries != nullptr &&
        (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_COMMAND)) {
        g_deliveries->push_back({hwnd, message, wParam});
    }
    // Every message still gets default handling, so the windows behave as ordinary windows.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class KeyboardFilterTest : public LockdownMachineTest {
protected:
    // The global is pointed at the list before any window exists; the final Pump and clear drop
    // whatever setup delivered, so only a test's own input is recorded.
    KeyboardFilterTest() {
        g_deliveries = &m_deliveries;
        RegisterTestClass("Recording", RecordingProcedure);
        m_host.frame = CreateWindowExA(0, "Recording", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                       0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        m_host.view = CreateWindowExA(0, "Recording", "view", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600,
                                      m_host.frame, nullptr, nullptr, nullptr);
        // The frame in front and the view focused make the view the target of typed keys.
        SetForegroundWindow(m_host.frame);
        SetFocus(m_host.view);
        Pump();
        m_deliveries.clear();
    }
    // The filter is removed while the global is still set; only then is recording turned off.
    ~KeyboardFilterTest() override {
        RemoveKeyboardFilter();
        g_deliveries = nullptr;
    }

    // The script queues its input while the baton is held; the inner scope releases it before
    // RunFor(50) lets the simulation deliver the keys.
    template <typename Script>
    void Type(Script script) {
        {
            sim::BatonGuard guard(desktop().baton());
            script(desktop().user());
        }
        RunFor(50);
    }

    TestHost m_host;
    std::vector<Delivery> m_deliveries;
};

TEST_F(KeyboardFilterTest, OnlyAllowedKeysReachTheFocusWindow) {
    // With printing allowed, Ctrl+P becomes a print command instead of being swallowed.
    m_host.settings.canPrint = true;
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) {
        user.PressKeys({VK_MENU, VK_TAB})
            .PressKeys({VK_CONTROL, VK_ESCAPE}, 1)
            .PressKey(VK_SNAPSHOT, 1)
            .PressKeys({VK_LWIN, 'D'}, 1)
            .PressKey('A', 1)
            .PressKeys({VK_CONTROL, 'P'}, 1)
            .PressKey(VK_F5, 1);
    });
    // Alt and Ctrl alone pass; Tab, Escape, Print Screen, the Windows key with its D, P and
    // F5 do not; Ctrl+P posts one print command to the view. The hook decides on its own
    // thread, and a posted message is taken before waiting input, so the command may come
    // before keys pressed earlier that the view has not taken yet.
    std::vector<Delivery> keys;
    // Counting the print command apart from the keys keeps the check independent of where it lands
    // among them.
    std::size_t printCommands = 0;
    for (const Delivery& delivery : m_deliveries) {
        if (delivery == Delivery{m_host.view, WM_COMMAND, resources::ID_FILE_PRINT}) {
            ++printCommands;
        } else {
            keys.push_back(delivery);
        }
    }
    const std::vector<Delivery> expected = {
        {m_host.view, WM_SYSKEYDOWN, VK_MENU},
        {m_host.view, WM_KEYDOWN, VK_CONTROL},
        {m_host.view, WM_KEYDOWN, 'A'},
        {m_host.view, WM_KEYDOWN, VK_CONTROL},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(printCommands, 1u);
}

TEST_F(KeyboardFilterTest, AltF4ClosesTheFrameOnlyWhenThePageAllowsIt) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) { user.PressKeys({VK_MENU, VK_F4}); });
    EXPECT_TRUE(IsWindow(m_host.frame));

    // No re-installation is needed: the next Alt+F4 is judged with the new setting.
    m_host.settings.canAltF4 = true;
    Type([](sim::ScriptedUser& user) { user.PressKeys({VK_MENU, VK_F4}); });
    EXPECT_FALSE(IsWindow(m_host.frame));
}

TEST_F(KeyboardFilterTest, BackspaceOnAnErrorPageWithoutActiveElementGoesBack) {
    // No active element plus errorBackAllowed turns Backspace into a back command posted to the
    // frame, not the view; the letter B that follows is not delivered at all.
    m_host.focus = {FocusedElement::Kind::NoActiveElement, "", false};
    m_host.settings.errorBackAllowed = true;
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_BACK).PressKey('B', 1); });
    const std::vector<Delivery> expected = {
        {m_host.frame, WM_COMMAND, resources::ID_NAVIGATE_BACK}};
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, TheWindowsKeyStateFollowsTheKeyAcrossEvents) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) {
        user.KeyDown(VK_LWIN).PressKey(VK_RIGHT, 1).PressKey('E', 1);
    });
    // While the Windows key is down, the held count is 1 and Right and E are both swallowed; after
    // its release the count is 0 and Right passes.
    EXPECT_EQ(ProcessWide().keyboardFilter.winKeyHeld, 1);
    EXPECT_TRUE(m_deliveries.empty());
    Type([](sim::ScriptedUser& user) { user.KeyUp(VK_LWIN).PressKey(VK_RIGHT, 1); });
    EXPECT_EQ(ProcessWide().keyboardFilter.winKeyHeld, 0);
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_RIGHT}};
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, RemovalUnhooksAndGivesTheHiddenWindowsBack) {
    // A window of another application on the default machine, used to see concealment and its
    // undoing.
    const HWND editor = FindWindowA("TextEditor", nullptr);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    // Installing a second time succeeds without a second SetWindowsHookExA call.
    EXPECT_TRUE(InstallKeyboardFilter(m_host, nullptr));  // once per run: nothing changes
    EXPECT_EQ(desktop().journal().EntriesFor("SetWindowsHookExA").size(), 1u);
    HWND cover = nullptr;
    ConcealDesktop(m_host.frame, nullptr, ProcessWide().hiddenWindows, cover);
    EXPECT_FALSE(IsWindowVisible(editor));

    // Stopping takes the hook out and ends its thread; the hidden windows wait for the removal.
    const DWORD filterThread = ProcessWide().keyboardFilter.thread->threadId();
    StopKeyboardFilter();
    EXPECT_EQ(desktop().hooks().InstalledCount(WH_KEYBOARD_LL), 0);
    EXPECT_FALSE(desktop().threads().Find(filterThread)->alive);
    EXPECT_FALSE(IsWindowVisible(editor));

    RemoveKeyboardFilter();
    EXPECT_EQ(ProcessWide().keyboardFilter.hook, nullptr);
    EXPECT_TRUE(IsWindowVisible(editor));
    // Windows shown normally come back active; the keys go to the program again once it is.
    Pump();
    SetForegroundWindow(m_host.frame);
    SetFocus(m_host.view);
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_F5); });
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_F5}};
    EXPECT_EQ(m_deliveries, expected);

    // A second removal finds no hook and gives nothing back again.
    ShowWindow(editor, SW_HIDE);
    RemoveKeyboardFilter();
    EXPECT_FALSE(IsWindowVisible(editor));
}

TEST_F(KeyboardFilterTest, TheHookAnswersWhileTheUserInterfaceThreadIsBusy) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    {
        sim::BatonGuard guard(desktop().baton());
        // A 300 ms time-out and removal after two misses: a hook answering on this thread would
        // miss the 2000 ms sleep again and again, be logged as timed out and be removed.
        desktop().machine().facts().input.lowLevelHooksTimeoutMs = 300;
        desktop().machine().facts().input.hookTimeoutsBeforeRemoval = 2;
        desktop().user().PressKeys({VK_MENU, VK_TAB}, 100).PressKey('A', 100).PressKey('B', 100);
        desktop().user().PressKeys({VK_CONTROL, VK_ESCAPE}, 100).PressKey(VK_LWIN, 100);
    }
    Sleep(2000);  // a page's script: this thread takes no message meanwhile
    EXPECT_TRUE(desktop().journal().EntriesFor("LowLevelHooksTimeout").empty());
    // Alt+Tab, Ctrl+Esc and the Windows key were swallowed, so the frame is still in front.
    EXPECT_EQ(GetForegroundWindow(), m_host.frame) << "Alt+Tab or the Start menu got through";
    Pump();
    // After Pump, the allowed presses arrive in typing order: Alt, A, B and Ctrl, with Tab, Escape
    // and the Windows key missing.
    const std::vector<Delivery> expected = {
        {m_host.view, WM_SYSKEYDOWN, VK_MENU},
        {m_host.view, WM_KEYDOWN, 'A'},
        {m_host.view, WM_KEYDOWN, 'B'},
        {m_host.view, WM_KEYDOWN, VK_CONTROL},
    };
    EXPECT_EQ(m_deliveries, expected);
}

TEST_F(KeyboardFilterTest, AHookTheSystemRemovedIsBackWithinASecondWithOneLogLine) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    {
        // The system gives up on the hook, as after too many missed time-outs.
        sim::BatonGuard guard(desktop().baton());
        // With a threshold of 1, the second noted time-out takes the hook out, as the assertion
        // below checks.
        desktop().machine().facts().input.hookTimeoutsBeforeRemoval = 1;
        sim::HookEntry* hook = desktop().hooks().First(WH_KEYBOARD_LL);
        ASSERT_NE(hook, nullptr);
        desktop().hooks().NoteTimeout(*hook);
        desktop().hooks().NoteTimeout(*hook);
    }
    ASSERT_EQ(desktop().hooks().InstalledCount(WH_KEYBOARD_LL), 0);
    // Within this second the filter notices its hook is gone and installs it again.
    RunFor(1000);
    EXPECT_EQ(desktop().hooks().InstalledCount(WH_KEYBOARD_LL), 1);
    Type([](sim::ScriptedUser& user) { user.PressKeys({VK_MENU, VK_TAB}).PressKey(VK_SNAPSHOT); });
    EXPECT_EQ(GetForegroundWindow(), m_host.frame);
    // Two more seconds with a working hook must add neither a log line nor a third
    // SetWindowsHookExA call.
    RunFor(2000);
    const std::vector<std::string> expectedLog = {
        "Keyboard filter installed again: the system had removed its hook"};
    EXPECT_EQ(m_host.logLines, expectedLog);
    EXPECT_EQ(desktop().journal().EntriesFor("SetWindowsHookExA").size(), 2u)
        << "a hook that still gets keys is left alone";
}

TEST_F(KeyboardFilterTest, TheTypingRulesReadTheFocusTheUserInterfaceThreadLastSaw) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    // The page moved the focus out of its text field; the filter learns it at the next refresh.
    m_host.focus = {FocusedElement::Kind::Element, "BODY", false};
    // This Backspace is still judged by the INPUT focus the filter read at installation, so it
    // reaches the view.
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_BACK); });
    // After the refresh the filter sees the BODY focus: the next Backspace is swallowed and only C
    // arrives.
    RefreshKeyboardFilterFocus();
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_BACK).PressKey('C', 1); });
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_BACK},
                                            {m_host.view, WM_KEYDOWN, 'C'}};
    EXPECT_EQ(m_deliveries, expected);
}

// AltGr on a layout that has it: the system adds a left Ctrl (scan code 0x21D) to the right
// Alt. That Ctrl is no Ctrl of the user's.
TEST_F(KeyboardFilterTest, AltGrLettersReachATextFieldWhileCtrlLettersStaySwallowed) {
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().input.keyboardLayout = "00020409";
    }
    m_host.settings.canPrint = true;
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    Type([](sim::ScriptedUser& user) {
        // Right Alt with N, O, S and P must type letters; Ctrl+N and right Ctrl+S are swallowed,
        // Ctrl+P becomes the print command, and X passes.
        user.PressKeys({VK_RMENU, 'N'})
            .PressKeys({VK_RMENU, 'O'}, 1)
            .PressKeys({VK_RMENU, 'S'}, 1)
            .PressKeys({VK_RMENU, 'P'}, 1)
            .PressKeys({VK_CONTROL, 'N'}, 1)
            .PressKeys({VK_RCONTROL, 'S'}, 1)
            .PressKeys({VK_CONTROL, 'P'}, 1)
            .PressKey('X', 1);
    });
    // Ctrl and Alt deliveries are dropped, since this test checks only the letters and the
    // command.
    std::vector<Delivery> letters;
    for (const Delivery& delivery : m_deliveries) {
        if (delivery.wParam != VK_CONTROL && delivery.wParam != VK_MENU) {
            letters.push_back(delivery);
        }
    }
    const std::vector<Delivery> expected = {
        {m_host.view, WM_KEYDOWN, 'N'},
        {m_host.view, WM_KEYDOWN, 'O'},
        {m_host.view, WM_KEYDOWN, 'S'},
        {m_host.view, WM_KEYDOWN, 'P'},
        {m_host.view, WM_COMMAND, resources::ID_FILE_PRINT},
        {m_host.view, WM_KEYDOWN, 'X'},
    };
    EXPECT_EQ(letters, expected);
    // The high bit of GetAsyncKeyState is set while a key is down; after every release Ctrl must
    // read as up.
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000) << "a Ctrl release was swallowed";
}

TEST_F(KeyboardFilterTest, AWindowsKeyLetGoOfOnTheLockScreenNoLongerCountsAsHeld) {
    ASSERT_TRUE(InstallKeyboardFilter(m_host, nullptr));
    // Win+L: the Windows key goes down through the filter, the L and the key's release go to
    // the lock screen.
    Type([](sim::ScriptedUser& user) { user.KeyDown(VK_LWIN).KeyDown('L', 1); });
    ASSERT_TRUE(desktop().secureDesktop().Shown());
    Type([](sim::ScriptedUser& user) { user.KeyUp('L').KeyUp(VK_LWIN, 1); });
    // The Windows key's release happened on the lock screen, out of the filter's sight.
    RunFor(1000);
    {
        sim::BatonGuard guard(desktop().baton());
        ASSERT_TRUE(desktop().secureDesktop().SignIn());
    }
    Pump();
    SetForegroundWindow(m_host.frame);
    SetFocus(m_host.view);
    // Everything before the sign-in is discarded; only the presses below count.
    m_deliveries.clear();
    Type([](sim::ScriptedUser& user) { user.PressKey(VK_END).PressKey('E', 1); });
    const std::vector<Delivery> expected = {{m_host.view, WM_KEYDOWN, VK_END},
                                            {m_host.view, WM_KEYDOWN, 'E'}};
    EXPECT_EQ(m_deliveries, expected);
    // Held again, the key blocks the others again.
    Type([](sim::ScriptedUser& user) { user.KeyDown(VK_RWIN).PressKey(VK_END, 1); });
    // The list is unchanged: the right Windows key is held again, so End is swallowed and the key
    // itself is not delivered.
    EXPECT_EQ(m_deliveries, expected);
}

}  // namespace
}  // namespace zr::test

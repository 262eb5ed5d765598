// The system waits for a low-level hook only for the machine's LowLevelHooksTimeout: a hook whose
// thread is busy is passed over (the key goes on), and after too many time-outs it is removed
// without a word to the program. Keys the program injects are marked; the secure attention keys
// never reach a hook.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Journal.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Machine.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SecureDesktop.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

struct Seen {
    DWORD virtualKey;
    DWORD flags;
    DWORD scanCode;
};
std::vector<Seen> g_seen;
bool g_swallowAll = false;

LRESULT Recording(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    g_seen.push_back({key->vkCode, key->flags, key->scanCode});
    return g_swallowAll ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

class HookTimeoutTest : public DesktopTest {
protected:
    HookTimeoutTest() {
        g_seen.clear();
        g_swallowAll = false;
        m_window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        m_hook = SetWindowsHookExA(WH_KEYBOARD_LL, Recording, nullptr, 0);
    }
    void Press(std::initializer_list<UINT> keys) {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKeys(keys);
    }
    std::vector<sim::JournalEntry> Removals() {
        return desktop().journal().EntriesFor("LowLevelHooksTimeout");
    }
    HWND m_window = nullptr;
    HHOOK m_hook = nullptr;
};

TEST_F(HookTimeoutTest, AKeyWaitsForABusyHookOnlyUntilTheTimeOut) {
    g_swallowAll = true;
    Press({'A'});
    const DWORD start = GetTickCount();
    Sleep(250);  // busy: Sleep takes no hook calls
    EXPECT_FALSE(GetAsyncKeyState('A') & 0x8000) << "the system still waits for the hook";
    Sleep(100);  // 300 ms after the press the system gave up: the key went on without the hook
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(msg.time - start, 300u);
    Pump();
    // The hook never saw the key down; it got the key up in time, and swallowed it.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].flags & LLKHF_UP, LLKHF_UP);
    EXPECT_NE(GetAsyncKeyState('A') & 0x8000, 0) << "the swallowed release never came up";
}

TEST_F(HookTimeoutTest, TheMachinesTimeOutIsTakenUpToOneSecond) {
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().input.lowLevelHooksTimeoutMs = 5000;
    }
    Press({'B'});
    const DWORD start = GetTickCount();
    Sleep(2000);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.time - start, 1000u);
}

TEST_F(HookTimeoutTest, AHookThatKeepsTimingOutIsRemovedWithoutAWord) {
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().input.hookTimeoutsBeforeRemoval = 2;
        desktop().user().PressKey('A').PressKey('B');  // four events, each timing out
    }
    Sleep(1500);
    const auto removals = Removals();
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].timeMs, 900);  // the third time-out
    EXPECT_EQ(removals[0].after, "removed by the system");
    {
        sim::BatonGuard guard(desktop().baton());
        EXPECT_EQ(desktop().hooks().InstalledCount(WH_KEYBOARD_LL), 0);
    }
    // The program is not told: unhooking now fails as for any handle that is gone.
    EXPECT_FALSE(UnhookWindowsHookEx(m_hook));
    g_seen.clear();
    Press({'C'});
    RunFor(10);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(HookTimeoutTest, AHookThatAnswersInTimeIsNeverPassedOver) {
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().input.hookTimeoutsBeforeRemoval = 1;
    }
    for (int i = 0; i < 5; ++i) {
        Press({'A'});
        RunFor(50);
    }
    EXPECT_EQ(g_seen.size(), 10u);
    EXPECT_TRUE(Removals().empty());
}

TEST_F(HookTimeoutTest, InjectedKeysAreMarkedAndCarryTheirExtraInformation) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = VK_MENU;
    inputs[0].ki.dwExtraInfo = 77;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT) - 1), 0u);
    RunFor(10);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].virtualKey, static_cast<DWORD>(VK_LMENU));
    EXPECT_EQ(g_seen[0].flags, LLKHF_INJECTED | LLKHF_ALTDOWN);
    EXPECT_EQ(g_seen[1].flags, LLKHF_INJECTED | LLKHF_UP);
}

TEST_F(HookTimeoutTest, CtrlAltDelAndWinLNeverReachAHook) {
    g_swallowAll = true;  // even a hook that swallows everything cannot stop them
    Press({VK_CONTROL, VK_MENU, VK_DELETE});
    RunFor(10);
    for (const Seen& seen : g_seen) {
        EXPECT_NE(seen.virtualKey, static_cast<DWORD>(VK_DELETE));
    }
    sim::SecureDesktop* secure = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        secure = &desktop().secureDesktop();
        EXPECT_EQ(secure->screen(), sim::SecureDesktop::Screen::Options);
        EXPECT_EQ(secure->Options(),
                  (std::vector<std::string>{"Lock", "Switch user", "Sign out", "Change a password",
                                            "Task Manager"}));
    }
    // The releases happen on the secure desktop: no hook sees them either.
    EXPECT_EQ(g_seen.size(), 2u);  // Ctrl and Alt going down
    Press({VK_ESCAPE});
    RunFor(10);
    // Escape leaves the secure desktop; its release comes back on the desktop.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[2].virtualKey, static_cast<DWORD>(VK_ESCAPE));
    EXPECT_EQ(g_seen[2].flags & LLKHF_UP, LLKHF_UP);
    {
        sim::BatonGuard guard(desktop().baton());
        EXPECT_FALSE(secure->Shown());
        // Back on the desktop the key state is what the user holds: nothing.
        EXPECT_EQ(desktop().keyboard().AsyncKeyState(VK_CONTROL), 0);
        // Fast user switching hidden by policy: the screen does not offer it.
        desktop().machine().registry().SetValue(
            HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
            "HideFastUserSwitching", sim::RegistryValue::Dword(1));
        secure->Show(sim::SecureDesktop::Screen::Options);
        EXPECT_FALSE(secure->Choose("Switch user"));
        EXPECT_TRUE(secure->Choose("Lock"));
        EXPECT_EQ(secure->screen(), sim::SecureDesktop::Screen::Locked);
        EXPECT_TRUE(secure->SignIn());
    }

    g_seen.clear();
    Press({VK_LWIN, 'L'});
    RunFor(10);
    ASSERT_EQ(g_seen.size(), 1u);  // only the Windows key going down
    EXPECT_EQ(g_seen[0].virtualKey, static_cast<DWORD>(VK_LWIN));
    sim::BatonGuard guard(desktop().baton());
    EXPECT_EQ(secure->screen(), sim::SecureDesktop::Screen::Locked);
}

TEST_F(HookTimeoutTest, CtrlShiftEscOpensTheTaskManagerUnlessAHookSwallowsIt) {
    Press({VK_CONTROL, VK_SHIFT, VK_ESCAPE});
    RunFor(10);
    const HWND taskManager = FindWindowA("TaskManagerWindow", nullptr);
    ASSERT_NE(taskManager, nullptr);
    EXPECT_EQ(GetForegroundWindow(), taskManager);
    DWORD processId = 0;
    GetWindowThreadProcessId(taskManager, &processId);
    sim::BatonGuard guard(desktop().baton());
    EXPECT_EQ(desktop().machine().processes().Find(processId)->imagePath,
              "C:\\Windows\\System32\\Taskmgr.exe");
}

}  // namespace
}  // namespace zr::test

// The machine's harsher facts: a program without elevation, hung programs and asynchronous
// placements, windows that never take activation, a keyboard with AltGr and dead keys, and a
// timer-queue thread that runs at the same time as the program's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Machine.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

class TruerMachineTest : public DesktopTest {
protected:
    HWND StartOther(const char* className, DWORD exStyle = 0, bool elevated = false,
                    bool activate = false) {
        sim::BatonGuard guard(desktop().baton());
        sim::ProcessFacts process{};
        process.parentProcessId = sim::kExplorerProcessId;
        process.imagePath = std::string("C:\\Programs\\") + className + ".exe";
        process.sessionId = 1;
        process.threads = 1;
        process.elevated = elevated;
        sim::ForeignWindowSetup window;
        window.className = className;
        window.title = className;
        window.exStyle = exStyle;
        return desktop().foreignWindows().StartApplication(process, window, activate);
    }
    void BeStandardUser() {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().standardUser = true;
    }
};

TEST_F(TruerMachineTest, AStandardUserMayNotChangeTheLocalMachinesHive) {
    BeStandardUser();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
                            KEY_SET_VALUE, &key),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Mine", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(TruerMachineTest, AStandardUserCannotTouchAnElevatedProgram) {
    BeStandardUser();
    const HWND own = CreateOverlapped("own", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND elevated = StartOther("Elevated", 0, true, true);
    DWORD processId = 0;
    GetWindowThreadProcessId(elevated, &processId);
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, processId), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    const HANDLE query = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    EXPECT_NE(query, nullptr);
    CloseHandle(query);

    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    EXPECT_TRUE(GetWindowPlacement(elevated, &placement));  // looking is allowed
    placement.showCmd = SW_HIDE;
    EXPECT_FALSE(SetWindowPlacement(elevated, &placement));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ShowWindow(elevated, SW_HIDE));
    EXPECT_FALSE(PostMessageA(elevated, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindowVisible(elevated));
    // The foreground may still be taken back.
    EXPECT_TRUE(SetForegroundWindow(own));
    EXPECT_EQ(GetForegroundWindow(), own);
}

std::vector<DWORD> g_hookKeys;

TEST_F(TruerMachineTest, LowLevelHooksSeeNoKeyWhileAnElevatedWindowIsInFront) {
    BeStandardUser();
    g_hookKeys.clear();
    const HHOOK hook = SetWindowsHookExA(
        WH_KEYBOARD_LL,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            g_hookKeys.push_back(reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode);
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, 0);
    ASSERT_NE(hook, nullptr);
    StartOther("Elevated", 0, true, true);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey('A');
    }
    RunFor(10);
    EXPECT_TRUE(g_hookKeys.empty());
    UnhookWindowsHookEx(hook);
}

TEST_F(TruerMachineTest, AHungProgramTakesAnAsynchronousPlacementWhenItAnswersAgain) {
    const HWND other = StartOther("Frozen");
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().Hang(other, 2000);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(other, &placement);
    placement.showCmd = SW_HIDE;
    placement.flags = WPF_ASYNCWINDOWPLACEMENT;
    const DWORD start = GetTickCount();
    EXPECT_TRUE(SetWindowPlacement(other, &placement));
    EXPECT_EQ(GetTickCount() - start, 0u);
    EXPECT_TRUE(IsWindowVisible(other));
    Sleep(2500);
    EXPECT_FALSE(IsWindowVisible(other));

    // Without the flag the caller waits for the program to answer.
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().Hang(other, desktop().clock().Now() + 500);
    }
    placement.showCmd = SW_SHOWNORMAL;
    placement.flags = 0;
    const DWORD waited = GetTickCount();
    EXPECT_TRUE(SetWindowPlacement(other, &placement));
    EXPECT_EQ(GetTickCount() - waited, 500u);
    EXPECT_TRUE(IsWindowVisible(other));
}

TEST_F(TruerMachineTest, TheSystemNeverActivatesAWindowThatDoesNotTakeActivation) {
    const HWND first = CreateOverlapped("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND toast =
        StartOther("Toast", WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, false, true);
    EXPECT_EQ(GetForegroundWindow(), first) << "a no-activate window does not take the foreground";
    const HWND second = CreateOverlapped("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetForegroundWindow(), second);
    ShowWindow(second, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), first);
    // A click on it leaves the foreground where it is.
    RECT rect{};
    GetWindowRect(toast, &rect);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    RunFor(10);
    EXPECT_EQ(GetForegroundWindow(), first);
}

struct LayoutSeen {
    std::vector<KBDLLHOOKSTRUCT> records;
    std::string characters;
};
LayoutSeen g_layout;

TEST_F(TruerMachineTest, AltGrArrivesAsAnAddedLeftCtrlAndTheRightAlt) {
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().machine().facts().input.keyboardLayout = "00000407";
    }
    g_layout = {};
    const HWND window = CreateOverlapped("typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetFocus(), window);
    const HHOOK hook = SetWindowsHookExA(
        WH_KEYBOARD_LL,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            g_layout.records.push_back(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam));
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, 0);
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().TypeText("z@\xEA");  // z, @ (AltGr+Q), ê (^ then e)
    }
    MSG msg{};
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_CHAR) {
                g_layout.characters += static_cast<char>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(g_layout.characters, "z@\xEA");
    // On the German layout Z sits where the US layout has Y.
    EXPECT_EQ(g_layout.records.at(0).vkCode, static_cast<DWORD>('Z'));
    EXPECT_EQ(g_layout.records.at(0).scanCode, 0x15u);
    // AltGr: the added left Ctrl with its own scan code, then the right Alt.
    EXPECT_EQ(g_layout.records.at(2).vkCode, static_cast<DWORD>(VK_LCONTROL));
    EXPECT_EQ(g_layout.records.at(2).scanCode, 0x21Du);
    EXPECT_EQ(g_layout.records.at(2).flags, 0u);
    EXPECT_EQ(g_layout.records.at(3).vkCode, static_cast<DWORD>(VK_RMENU));
    EXPECT_EQ(g_layout.records.at(3).flags, LLKHF_EXTENDED | LLKHF_ALTDOWN);
    EXPECT_EQ(g_layout.records.at(4).vkCode, static_cast<DWORD>('Q'));
    EXPECT_EQ(g_layout.records.at(4).flags, LLKHF_ALTDOWN);
    EXPECT_EQ(MapVirtualKeyA(VK_OEM_5, MAPVK_VK_TO_CHAR), 0x8000005Eu);  // ^ is a dead key
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    UnhookWindowsHookEx(hook);
}

struct Overlap {
    std::atomic<bool> callbackRunning{false};
    std::atomic<bool> programRan{false};
    std::atomic<bool> sawProgram{false};
};

// A tick runs at the same time as the program's thread: each sees the other run.
TEST_F(TruerMachineTest, ATimerCallbackRunsWhileTheProgramsThreadRuns) {
    Overlap overlap;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(
        &timer, nullptr,
        [](PVOID parameter, BOOLEAN) {
            auto& state = *static_cast<Overlap*>(parameter);
            state.callbackRunning = true;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!state.programRan && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::yield();
            }
            state.sawProgram = state.programRan.load();
        },
        &overlap, 1000, 0, WT_EXECUTEINTIMERTHREAD));
    Sleep(1000);  // wakes as the callback falls due
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!overlap.callbackRunning && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(overlap.callbackRunning);
    overlap.programRan = true;
    Sleep(1);  // time goes on only once the callback has ended
    EXPECT_TRUE(overlap.sawProgram);
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace zr::test

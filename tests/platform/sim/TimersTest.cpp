#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/TimerQueue.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using TimersTest = DesktopTest;

// Runs the loop for `count` WM_TIMER messages; gives their times after `start`.
std::vector<DWORD> TimerTicks(DWORD start, std::size_t count) {
    std::vector<DWORD> ticks;
    MSG msg{};
    while (ticks.size() < count && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) {
            ticks.push_back(msg.time - start);
        }
        DispatchMessageA(&msg);
    }
    return ticks;
}

TEST_F(TimersTest, AWindowTimerFiresOnTheVirtualClockWithoutPilingUp) {
    const HWND window = CreateOverlapped();
    const DWORD start = GetTickCount();
    ASSERT_EQ(SetTimer(window, 9, 2000, nullptr), 9u);
    MSG msg{};
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_EQ(GetTickCount() - start, 2000u);

    // A thread that does not look for a while gets one WM_TIMER, not one per period.
    Sleep(7000);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    const DWORD taken = msg.time;  // the next period starts when the message is taken
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));

    EXPECT_EQ(TimerTicks(taken, 3), (std::vector<DWORD>{2000, 4000, 6000}));
    EXPECT_TRUE(KillTimer(window, 9));
    EXPECT_FALSE(KillTimer(window, 9));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

std::vector<UINT_PTR> g_timerProcCalls;

TEST_F(TimersTest, DispatchCallsTheTimerProcedure) {
    g_timerProcCalls.clear();
    const UINT_PTR id = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR timer, DWORD) {
        g_timerProcCalls.push_back(timer);
    });
    ASSERT_NE(id, 0u);
    MSG msg{};
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, nullptr);
    DispatchMessageA(&msg);
    EXPECT_EQ(g_timerProcCalls, (std::vector<UINT_PTR>{id}));
}

TEST_F(TimersTest, SleepAdvancesTheClockButDeliversNoMessages) {
    const HWND window = CreateOverlapped();
    SetTimer(window, 1, 100, nullptr);
    const DWORD start = GetTickCount();
    Sleep(1500);
    EXPECT_EQ(GetTickCount() - start, 1500u);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

struct CallbackLog {
    std::vector<DWORD> times;
    std::vector<std::thread::id> threads;
    DWORD start = 0;
};

TEST_F(TimersTest, TimerQueueCallbacksRunOnAnotherThreadAtTheirTimes) {
    CallbackLog log;
    log.start = GetTickCount();
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(
        &timer, nullptr,
        [](PVOID parameter, BOOLEAN) {
            auto& entries = *static_cast<CallbackLog*>(parameter);
            entries.times.push_back(GetTickCount() - entries.start);
            entries.threads.push_back(std::this_thread::get_id());
        },
        &log, 1000, 100, WT_EXECUTEINTIMERTHREAD));
    Sleep(1350);
    EXPECT_EQ(log.times, (std::vector<DWORD>{1000, 1100, 1200, 1300}));
    for (std::thread::id thread : log.threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, nullptr));
    Sleep(1000);
    EXPECT_EQ(log.times.size(), 4u);
    EXPECT_EQ(desktop().journal().EntriesFor("CreateTimerQueueTimer").size(), 1u);
    EXPECT_EQ(desktop().journal().EntriesFor("DeleteTimerQueueTimer").size(), 1u);
}

// The process watch's kind of callback: it hides the foreground window of another process and
// gives the foreground back to the program, while the program's thread waits for messages.
struct WatchState {
    HWND program = nullptr;
    int ticks = 0;
};

TEST_F(TimersTest, ACallbackMayCallTheSeamWhileTheProgramWaits) {
    sim::ForeignWindowSetup setup;
    setup.className = "Intruder";
    setup.title = "intruder";
    setup.processId = sim::kMailClientProcessId;
    HWND intruder = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        intruder = desktop().foreignWindows().Create(setup);
    }
    WatchState state;
    state.program = CreateOverlapped("program", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetForegroundWindow(intruder);
    ASSERT_EQ(GetForegroundWindow(), intruder);
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(
        &timer, nullptr,
        [](PVOID parameter, BOOLEAN) {
            auto& watch = *static_cast<WatchState*>(parameter);
            ++watch.ticks;
            const HWND front = GetForegroundWindow();
            DWORD process = 0;
            GetWindowThreadProcessId(front, &process);
            if (front == nullptr || process == GetWindowThreadProcessId(watch.program, nullptr) ||
                FindWindowA("Intruder", nullptr) != front) {
                return;
            }
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            GetWindowPlacement(front, &placement);
            placement.flags = WPF_RESTORETOMAXIMIZED;
            placement.showCmd = SW_HIDE;
            SetWindowPlacement(front, &placement);
            SetForegroundWindow(watch.program);
        },
        &state, 1000, 100, WT_EXECUTEINTIMERTHREAD));
    const DWORD start = GetTickCount();
    MSG msg{};
    while (GetTickCount() - start < 1250 && GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
    }
    EXPECT_FALSE(IsWindowVisible(intruder));
    EXPECT_EQ(GetForegroundWindow(), state.program);
    EXPECT_EQ(GetActiveWindow(), state.program);
    EXPECT_GE(state.ticks, 2);
    // A waiting delete returns once no callback runs.
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
}

struct BlockedCallback {
    HWND program = nullptr;
    LRESULT answer = 0;
    bool finished = false;
};

TEST_F(TimersTest, DeletingWithoutWaitingReturnsAtOnceWhileACallbackRuns) {
    RegisterTestClass("Slow", [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_USER ? 42 : DefWindowProcA(hwnd, message, wParam, lParam);
    });
    BlockedCallback state;
    state.program = CreateWindowExA(0, "Slow", "slow", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(
        &timer, nullptr,
        [](PVOID parameter, BOOLEAN) {
            auto& blocked = *static_cast<BlockedCallback*>(parameter);
            // Waits until the program's thread takes the message.
            blocked.answer = SendMessageA(blocked.program, WM_USER, 0, 0);
            blocked.finished = true;
        },
        &state, 500, 0, WT_EXECUTEINTIMERTHREAD));
    Sleep(600);  // the callback is due and blocked: Sleep takes no sent messages
    EXPECT_FALSE(state.finished);
    SetLastError(0);
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    MSG msg{};
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // takes the sent message
    EXPECT_TRUE(state.finished);
    EXPECT_EQ(state.answer, 42);
}

}  // namespace
}  // namespace zr::test

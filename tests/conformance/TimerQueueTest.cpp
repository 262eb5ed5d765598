// The timer queue as the process watch uses it: callbacks on a thread of their own, at their
// period, a deletion that waits for a running callback and one that does not.
#include <atomic>

#include "Conformance.h"

namespace zr::conformance {
namespace {

using TimerQueueTest = ConformanceTest;

struct Ticks {
    std::atomic<int> count{0};
    std::atomic<DWORD> thread{0};
    std::atomic<bool> fired{false};
    std::atomic<bool> running{false};
    DWORD sleepMs = 0;
};

void Tick(PVOID parameter, BOOLEAN timerFired) {
    auto& ticks = *static_cast<Ticks*>(parameter);
    ticks.thread = GetCurrentThreadId();
    ticks.fired = timerFired != FALSE;
    ticks.running = true;
    if (ticks.sleepMs > 0) {
        Sleep(ticks.sleepMs);
    }
    ++ticks.count;
    ticks.running = false;
}

TEST_F(TimerQueueTest, CallbacksRunOnAnotherThreadAtTheirPeriodUntilDeleted) {
    Ticks ticks;
    HANDLE timer = nullptr;
    ASSERT_TRUE(
        CreateTimerQueueTimer(&timer, nullptr, Tick, &ticks, 100, 50, WT_EXECUTEINTIMERTHREAD));
    ASSERT_NE(timer, nullptr);
    Sleep(80);
    EXPECT_EQ(ticks.count.load(), 0);
    Sleep(330);  // 410 ms after the start: ticks at 100, 150, ... 400
    const int count = ticks.count.load();
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 8);
    EXPECT_NE(ticks.thread.load(), GetCurrentThreadId());
    EXPECT_TRUE(ticks.fired.load());

    // Waiting for a callback in progress, then none comes any more.
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    const int deleted = ticks.count.load();
    Sleep(200);
    EXPECT_EQ(ticks.count.load(), deleted);
}

TEST_F(TimerQueueTest, ADeletionWithoutWaitingReturnsAtOnceWhileACallbackRuns) {
    Ticks ticks;
    ticks.sleepMs = 300;
    HANDLE timer = nullptr;
    ASSERT_TRUE(
        CreateTimerQueueTimer(&timer, nullptr, Tick, &ticks, 50, 0, WT_EXECUTEINTIMERTHREAD));
    const DWORD start = GetTickCount();
    while (!ticks.running.load() && GetTickCount() - start < 2000) {
        Sleep(5);
    }
    ASSERT_TRUE(ticks.running.load());
    SetLastError(0);
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    while (ticks.running.load() && GetTickCount() - start < 3000) {
        Sleep(5);
    }
    EXPECT_EQ(ticks.count.load(), 1);
}

}  // namespace
}  // namespace zr::conformance

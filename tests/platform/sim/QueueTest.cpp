#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/Scheduler.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using QueueTest = DesktopTest;

std::vector<UINT> g_handled;

LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER || message == WM_TIMER || message == WM_PAINT) {
        g_handled.push_back(message);
    }
    if (message == WM_USER + 100) {
        return static_cast<LRESULT>(wParam * 2);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, RetrievalFollowsTheFixedOrder) {
    const HWND window = CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    SetTimer(window, 1, 10, nullptr);
    Sleep(20);  // the timer is due, but timers come last
    InvalidateRect(window, nullptr, TRUE);
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessageA(window, WM_USER + 2, 0, 0);

    std::vector<UINT> order;
    MSG msg{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        order.push_back(msg.message);
    }
    // WM_QUIT waits for the posted messages, then comes before paint and timers.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT}));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessageA(&msg);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(QueueTest, PeekMessageFiltersAndKeepsWhatItDoesNotRemove) {
    const HWND first = CreateOverlapped();
    const HWND second = CreateOverlapped();
    PostMessageA(first, WM_USER + 1, 0, 0);
    PostMessageA(second, WM_USER + 2, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitEndsTheMessageLoopWithItsCode) {
    const HWND window = CreateOverlapped();
    PostMessageA(window, WM_CLOSE, 0, 0);  // DefWindowProc destroys the window
    MSG msg{};
    int dispatched = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        if (!IsWindow(window) && dispatched++ == 0) {
            PostQuitMessage(7);
        }
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(QueueTest, SentMessagesReachAnotherThreadWhichCanSendBack) {
    g_handled.clear();
    RegisterTestClass("Recording", RecordingProcedure);
    const HWND mine = CreateWindowExA(0, "Recording", "mine", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                      nullptr, nullptr, nullptr, nullptr);
    std::atomic<HWND> theirs{nullptr};
    DWORD theirThread = 0;
    std::thread other([&] {
        theirThread = GetCurrentThreadId();
        // The other thread's window answers by sending back to this thread's window first.
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_USER + 5) {
                EXPECT_TRUE(InSendMessage());
                return SendMessageA(reinterpret_cast<HWND>(lParam), WM_USER + 100, wParam, 0) + 1;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        };
        wc.lpszClassName = "Answering";
        RegisterClassExA(&wc);
        theirs = CreateWindowExA(0, "Answering", "theirs", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            DispatchMessageA(&msg);
        }
    });
    while (theirs.load() == nullptr) {
        std::this_thread::yield();
    }
    EXPECT_EQ(SendMessageA(theirs, WM_USER + 5, 20, reinterpret_cast<LPARAM>(mine)), 41);
    EXPECT_EQ(g_handled, (std::vector<UINT>{WM_USER + 100}));
    EXPECT_NE(GetWindowThreadProcessId(theirs, nullptr), GetCurrentThreadId());
    PostThreadMessageA(theirThread, WM_QUIT, 0, 0);
    other.join();
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(QueueTest, SendMessageTimeoutGivesUpOnAHungWindowOnTheVirtualClock) {
    sim::ForeignWindowSetup setup;
    setup.className = "Frozen";
    setup.processId = sim::kTextEditorProcessId;
    HWND frozen = nullptr;
    {
        sim::BatonGuard guard(desktop().baton());
        frozen = desktop().foreignWindows().Create(setup);
        desktop().foreignWindows().SetHung(frozen, true);
    }
    DWORD_PTR result = 0;
    const DWORD start = GetTickCount();
    EXPECT_EQ(SendMessageTimeoutA(frozen, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 0u);  // aborted at once
    EXPECT_EQ(SendMessageTimeoutA(frozen, WM_NULL, 0, 0, SMTO_NORMAL, 3500, &result), 0);
    EXPECT_EQ(GetTickCount() - start, 3500u);  // waited the timeout, in no real time
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().foreignWindows().SetHung(frozen, false);
    }
    char title[8];
    EXPECT_EQ(SendMessageTimeoutA(frozen, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title),
                                  SMTO_ABORTIFHUNG, 1000, &result),
              1);
}

TEST_F(QueueTest, AWaitForInputThatNeverComesIsRecordedAndEndsTheLoop) {
    CreateOverlapped("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
    }
    const auto failures = desktop().Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, sim::Scheduler::kWaitsForInput);
}

class TimeLimitTest : public DesktopTest {
protected:
    TimeLimitTest() : DesktopTest(Options()) {}
    static sim::DesktopOptions Options() {
        sim::DesktopOptions options = EmptyMachine();
        options.timeLimitMs = 60'000;
        return options;
    }
};

TEST_F(TimeLimitTest, ARunThatPassesTheTimeLimitIsStopped) {
    const HWND window = CreateOverlapped();
    SetTimer(window, 1, 1000, nullptr);  // keeps the loop busy for ever
    MSG msg{};
    int ticks = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        ticks += msg.message == WM_TIMER;
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(ticks, 60);
    const auto failures = desktop().Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, sim::Scheduler::kTimeLimit);
    EXPECT_EQ(failures[0].timeMs, 60'000);
}

TEST_F(QueueTest, RegisteredMessagesShareANumberPerName) {
    const UINT first = RegisterWindowMessageA("ZeruruPing");
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("zerurupING"), first);
    EXPECT_NE(RegisterWindowMessageA("Other"), first);
}

}  // namespace
}  // namespace zr::test

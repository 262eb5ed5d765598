// The program's own threads: CreateThread runs a real thread that takes part in the simulation
// (its waits let the clock move, its message loop takes posted and hook work), and
// WaitForSingleObject waits for a thread's end or an event. While the secure desktop has the
// keyboard, no program opens the input desktop.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/InputDesktop.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/Threads.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

struct Worker {
    HANDLE started = nullptr;
    DWORD sleptMs = 0;
    int messages = 0;
    DWORD lastMessage = 0;
};

// Sleeps, says it started, then takes messages until WM_QUIT.
DWORD WorkerMain(LPVOID parameter) {
    auto& worker = *static_cast<Worker*>(parameter);
    const DWORD before = GetTickCount();
    Sleep(500);
    worker.sleptMs = GetTickCount() - before;
    SetEvent(worker.started);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ++worker.messages;
        worker.lastMessage = msg.message;
    }
    return 0;
}

using ProgramThreadTest = DesktopTest;

TEST_F(ProgramThreadTest, AThreadRunsBesideTheFirstAndItsEndCanBeWaitedFor) {
    Worker worker;
    worker.started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(worker.started, nullptr);
    DWORD id = 0;
    const DWORD start = GetTickCount();
    const HANDLE thread = CreateThread(nullptr, 0, WorkerMain, &worker, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(worker.started, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(worker.sleptMs, 500u);
    EXPECT_EQ(GetTickCount() - start, 500u) << "the first thread waited on the virtual clock";
    // Manual reset: the event stays set.
    EXPECT_EQ(WaitForSingleObject(worker.started, 0), WAIT_OBJECT_0);

    EXPECT_EQ(WaitForSingleObject(thread, 200), WAIT_TIMEOUT) << "the thread waits for messages";
    EXPECT_EQ(GetTickCount() - start, 700u);
    ASSERT_TRUE(PostThreadMessageA(id, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(worker.messages, 1);
    EXPECT_EQ(worker.lastMessage, static_cast<DWORD>(WM_USER + 1));
    {
        sim::BatonGuard guard(desktop().baton());
        EXPECT_FALSE(desktop().threads().Find(id)->alive);
    }
    EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 0, 0)) << "an ended thread takes no message";
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(CloseHandle(worker.started));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ProgramThreadTest, AnAutoResetEventLetsOneWaitThrough) {
    const HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(event, 300), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 300u);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(SetEvent(event));
}

TEST_F(ProgramThreadTest, TheInputDesktopCannotBeOpenedWhileTheSecureDesktopShows) {
    const HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(CloseDesktop(input));
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().secureDesktop().Show(sim::SecureDesktop::Screen::Locked);
    }
    EXPECT_EQ(OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    {
        sim::BatonGuard guard(desktop().baton());
        ASSERT_TRUE(desktop().secureDesktop().SignIn());
    }
    const HDESK again = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    EXPECT_NE(again, nullptr);
    CloseDesktop(again);
}

}  // namespace
}  // namespace zr::test

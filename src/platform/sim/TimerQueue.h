// The default timer queue (CreateTimerQueueTimer): callbacks run on a real thread of their own,
// at the same time as the program's threads, as on Windows. A callback falls due when the clock
// reaches it; it then runs without the desktop's baton (taking it only inside its seam calls),
// while the program's threads that are ready go on too. The clock does not move on while a
// callback runs outside the seam, so a callback takes no virtual time unless it waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <thread>

#include "platform/Kernel.h"
#include "platform/sim/HandleTable.h"
#include "platform/sim/SimThread.h"

namespace zr::sim {

class Desktop;

class TimerQueue {
public:
    explicit TimerQueue(Desktop& desktop);
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    bool Create(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback, PVOID parameter,
                DWORD dueTime, DWORD period, ULONG flags, DWORD& error);
    // A null completion event returns at once (with ERROR_IO_PENDING while the callback still
    // runs); INVALID_HANDLE_VALUE waits for a running callback to finish.
    bool Delete(HANDLE queue, HANDLE timer, HANDLE completionEvent, DWORD& error);

    std::optional<std::int64_t> NextDue() const;
    // Hands every timer due by `now` to the timer thread.
    void FireDue(std::int64_t now);
    // Ends the timer thread; the caller must not hold the baton.
    void Stop();

    // How many callbacks ran (tests use it to see that a deleted timer stays quiet).
    int CallbacksRun() const { return m_callbacksRun.load(); }
    // A callback runs its own code now (not waiting inside a seam call): the clock must wait.
    bool CallbackBusy() const;

private:
    struct Timer {
        WAITORTIMERCALLBACK callback;
        PVOID parameter;
        std::optional<std::int64_t> due;
        DWORD period;
        bool deleted = false;
        bool pending = false;
        bool running = false;
    };

    void ThreadMain();
    void StartThread();
    void RunOutsideTheBaton(WAITORTIMERCALLBACK callback, PVOID parameter);

    Desktop& m_desktop;
    HandleTable<Timer, HANDLE> m_timers{0x4000};
    std::deque<HANDLE> m_pending;
    HANDLE m_running = nullptr;
    SimThread* m_timerThread = nullptr;
    WaitTerms m_idle;  // what the timer thread waits for between callbacks
    std::thread m_thread;
    bool m_stopping = false;
    std::atomic<int> m_callbacksRun{0};
};

}  // namespace zr::sim

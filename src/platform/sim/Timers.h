// Window timers (SetTimer/KillTimer): WM_TIMER is synthesised when a timer of the retrieving
// thread is due, and a timer that fell behind fires once, never piling up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/User.h"
#include "platform/sim/MessageQueue.h"

namespace zr::sim {

class Desktop;
struct SimThread;

class Timers {
public:
    explicit Timers(Desktop& desktop);

    // SetTimer for the calling thread; 0 with `error` on failure.
    UINT_PTR Set(SimThread& thread, HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc,
                 DWORD& error);
    bool Kill(SimThread& thread, HWND hwnd, UINT_PTR id);
    void KillAllFor(HWND hwnd);

    // The due timer WM_TIMER comes from; with `remove` it starts a new period.
    std::optional<MSG> TakeDue(SimThread& thread, const MessageFilter& filter,
                               const std::function<bool(HWND)>& windowMatches, bool remove);
    // When the thread's next timer falls due, if later than now.
    std::optional<std::int64_t> NextDue(DWORD threadId) const;
    // The TIMERPROC of a timer, when `proc` is really that timer's (DispatchMessageA).
    TIMERPROC ProcFor(HWND hwnd, UINT_PTR id, LPARAM proc) const;

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        DWORD threadId;
        UINT elapse;
        std::int64_t due;
        TIMERPROC proc;
    };

    Desktop& m_desktop;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FFF;
};

}  // namespace zr::sim

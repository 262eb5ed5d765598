// Who runs next, and when the clock moves. A thread that waits gives up the baton; when no
// simulated thread can go on, the clock jumps to the next event (a window timer of a waiting
// thread, a timer-queue timer, a sleeper's deadline, a scripted input), and a run that can
// never go on, or that passes the time limit, is stopped with a recorded failure and WM_QUIT.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/sim/SimThread.h"

namespace zr::sim {

class Desktop;

class Scheduler {
public:
    explicit Scheduler(Desktop& desktop);

    // Waits (the caller holds the baton) until `terms` is satisfied, abandoned or the desktop
    // shuts down. The caller looks at the state again afterwards.
    void Wait(SimThread& self, WaitTerms& terms);

    // Whether a thread's wait is over now.
    bool IsReady(SimThread& thread);

    // Stops every wait (the desktop is going away).
    void Shutdown();
    bool ShuttingDown() const { return m_shutdown; }

    // Text of the failures recorded when the run cannot go on.
    static constexpr const char* kWaitsForInput = "the program waits for input that never comes";
    static constexpr const char* kTimeLimit = "time limit reached";
    static constexpr const char* kThreadsWaitForEachOther =
        "the program's threads wait for each other";

private:
    bool IsMyTurn(SimThread& self);
    bool IsDecider(SimThread& self);
    bool AnyReady();
    // A timer-queue callback runs its own code: time stands still until it waits or ends.
    bool TimerCallbackBusy();
    // Moves the clock to the next event and fires it; false when there is none.
    bool AdvanceTime();
    std::optional<std::int64_t> NextEventTime();
    // Ends the waits of a run that cannot go on.
    void BreakStall();
    void StopAtTimeLimit();
    bool HasOutsideProducers(SimThread& self);
    static int Priority(const SimThread& thread);

    Desktop& m_desktop;
    bool m_shutdown = false;
    bool m_timeLimitReached = false;
};

}  // namespace zr::sim

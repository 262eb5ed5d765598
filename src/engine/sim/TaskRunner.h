// How the engine defers work: posted tasks and one-shot timers. On the simulated desktop they
// run from the thread's message loop (posted messages and window timers of the engine's
// window); headless, from a queue the caller drains.
#pragma once

#include <functional>

#include "platform/Types.h"

namespace zr::engine::sim {

class TaskRunner {
public:
    using Task = std::function<void()>;
    virtual ~TaskRunner() = default;

    // Runs `task` later, after the tasks posted before it.
    virtual void Post(Task task) = 0;
    // Runs `task` once, `milliseconds` from now; returns an id for StopTimer (never 0).
    virtual UINT_PTR StartTimer(UINT milliseconds, Task task) = 0;
    virtual void StopTimer(UINT_PTR id) = 0;
};

}  // namespace zr::engine::sim

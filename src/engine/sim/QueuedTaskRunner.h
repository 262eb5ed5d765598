// A task runner for the engine without a desktop (the fuzz target, unit tests of the loader):
// tasks wait in a queue and timers on a clock of their own until the owner runs them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>

#include "engine/sim/TaskRunner.h"

namespace zr::engine::sim {

class QueuedTaskRunner : public TaskRunner {
public:
    void Post(Task task) override;
    UINT_PTR StartTimer(UINT milliseconds, Task task) override;
    void StopTimer(UINT_PTR id) override;

    // Runs posted tasks, those they post included, until none is left or `limit` ran; returns
    // how many ran.
    int RunPosted(int limit = 100000);
    // Moves the clock on by `milliseconds`, running the timers that fall due in order, each
    // followed by the tasks it posted.
    void AdvanceTime(std::int64_t milliseconds);
    // Runs posted tasks and then due timers until nothing is left, moving the clock on at most
    // `maxMilliseconds`.
    void RunUntilIdle(std::int64_t maxMilliseconds = 60000);

    // After `tasks` more tasks and timers, nothing runs any more: a page that navigates itself
    // or sets timers for ever cannot keep the owner busy.
    void SetBudget(std::int64_t tasks) { m_budget = tasks; }

    std::int64_t now() const { return m_now; }
    bool HasPending() const { return !m_tasks.empty() || !m_timers.empty(); }

private:
    std::deque<Task> m_tasks;
    // By due time, then by id (start order).
    std::map<std::pair<std::int64_t, UINT_PTR>, Task> m_timers;
    std::int64_t m_now = 0;
    std::int64_t m_budget = -1;  // -1: unlimited
    UINT_PTR m_nextTimerId = 1;
};

}  // namespace zr::engine::sim

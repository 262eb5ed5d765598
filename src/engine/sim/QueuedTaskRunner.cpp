#include "engine/sim/QueuedTaskRunner.h"

#include <algorithm>

namespace zr::engine::sim {

void QueuedTaskRunner::Post(Task task) {
    m_tasks.push_back(std::move(task));
}

UINT_PTR QueuedTaskRunner::StartTimer(UINT milliseconds, Task task) {
    const UINT_PTR id = m_nextTimerId++;
    m_timers.emplace(std::make_pair(m_now + milliseconds, id), std::move(task));
    return id;
}

void QueuedTaskRunner::StopTimer(UINT_PTR id) {
    std::erase_if(m_timers, [id](const auto& timer) { return timer.first.second == id; });
}

int QueuedTaskRunner::RunPosted(int limit) {
    int ran = 0;
    while (!m_tasks.empty() && ran < limit && m_budget != 0) {
        if (m_budget > 0) {
            --m_budget;
        }
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        task();
        ++ran;
    }
    return ran;
}

void QueuedTaskRunner::AdvanceTime(std::int64_t milliseconds) {
    const std::int64_t end = m_now + milliseconds;
    RunPosted();
    while (!m_timers.empty() && m_timers.begin()->first.first <= end && m_budget != 0) {
        if (m_budget > 0) {
            --m_budget;
        }
        auto first = m_timers.begin();
        m_now = std::max(m_now, first->first.first);
        Task task = std::move(first->second);
        m_timers.erase(first);
        task();
        RunPosted();
    }
    m_now = end;
}

void QueuedTaskRunner::RunUntilIdle(std::int64_t maxMilliseconds) {
    const std::int64_t end = m_now + maxMilliseconds;
    RunPosted();
    while (!m_timers.empty() && m_timers.begin()->first.first <= end && m_budget != 0) {
        AdvanceTime(m_timers.begin()->first.first - m_now);
    }
}

}  // namespace zr::engine::sim

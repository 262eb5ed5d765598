#include "platform/sim/TimerQueue.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/Threads.h"
#include "platform/sim/VirtualClock.h"

namespace zr::sim {
namespace {

std::string DescribeTimer(HANDLE timer, DWORD dueTime, DWORD period) {
    char text[96];
    std::snprintf(text, sizeof text, "timer-queue timer 0x%llx (due %lu ms, period %lu ms)",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(timer)),
                  static_cast<unsigned long>(dueTime), static_cast<unsigned long>(period));
    return text;
}

}  // namespace

TimerQueue::TimerQueue(Desktop& desktop) : m_desktop(desktop) {
    m_idle.kind = WaitTerms::Kind::TimerThreadIdle;
    m_idle.condition = [this] { return !m_pending.empty() || m_stopping; };
}

TimerQueue::~TimerQueue() {
    Stop();
}

void TimerQueue::StartThread() {
    if (!m_thread.joinable()) {
        m_timerThread = &m_desktop.threads().CreateTimerThread();
        m_timerThread->wait = &m_idle;
        m_thread = std::thread([this] { ThreadMain(); });
    }
}

void TimerQueue::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        BatonGuard guard(m_desktop.baton());
        m_stopping = true;
    }
    m_desktop.baton().NotifyAll();
    m_thread.join();
}

bool TimerQueue::Create(HANDLE* timer, HANDLE queue, WAITORTIMERCALLBACK callback, PVOID parameter,
                        DWORD dueTime, DWORD period, ULONG /*flags*/, DWORD& error) {
    if (timer == nullptr || callback == nullptr || queue != nullptr) {
        error = ERROR_INVALID_PARAMETER;  // only the default queue exists here
        return false;
    }
    auto record = std::make_unique<Timer>();
    record->callback = callback;
    record->parameter = parameter;
    record->due = m_desktop.clock().Now() + dueTime;
    record->period = period;
    *timer = m_timers.Add(std::move(record));
    m_desktop.JournalChange(DescribeTimer(*timer, dueTime, period), "", "created");
    StartThread();
    return true;
}

bool TimerQueue::Delete(HANDLE queue, HANDLE timer, HANDLE completionEvent, DWORD& error) {
    Timer* record = queue == nullptr ? m_timers.Find(timer) : nullptr;
    if (record == nullptr || record->deleted) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    record->deleted = true;
    m_desktop.JournalChange(DescribeTimer(timer, 0, record->period), "created", "deleted");
    if (record->pending) {
        std::erase(m_pending, timer);
        record->pending = false;
    }
    if (!record->running) {
        m_timers.Remove(timer);
        return true;
    }
    SimThread& self = m_desktop.threads().Current();
    if (completionEvent != INVALID_HANDLE_VALUE || self.kind == SimThread::Kind::TimerQueue) {
        // The callback still runs; the timer goes when it returns.
        error = ERROR_IO_PENDING;
        return completionEvent == nullptr ? false : true;
    }
    WaitTerms terms;
    terms.kind = WaitTerms::Kind::Condition;
    terms.condition = [this, timer] { return m_running != timer; };
    while (m_running == timer && !terms.abandoned && !m_desktop.scheduler().ShuttingDown()) {
        m_desktop.scheduler().Wait(self, terms);
    }
    return true;
}

bool TimerQueue::CallbackBusy() const {
    return m_running != nullptr && m_timerThread != nullptr && m_timerThread->wait == nullptr;
}

void TimerQueue::RunOutsideTheBaton(WAITORTIMERCALLBACK callback, PVOID parameter) {
    // The caller holds the baton once (ThreadMain's guard); the callback takes it in its seam
    // calls like any other thread, so it runs at the same time as the program's threads.
    struct Outside {
        Baton& baton;
        explicit Outside(Baton& b) : baton(b) { baton.Release(); }
        ~Outside() { baton.Acquire(); }
        Outside(const Outside&) = delete;
        Outside& operator=(const Outside&) = delete;
    } outside(m_desktop.baton());
    callback(parameter, TRUE);
}

std::optional<std::int64_t> TimerQueue::NextDue() const {
    std::optional<std::int64_t> next;
    for (HANDLE handle : m_timers.Handles()) {
        const Timer* timer = m_timers.Find(handle);
        if (timer->deleted || timer->pending || timer->running || !timer->due) {
            continue;
        }
        if (!next || *timer->due < *next) {
            next = timer->due;
        }
    }
    return next;
}

void TimerQueue::FireDue(std::int64_t now) {
    for (;;) {
        HANDLE earliest = nullptr;
        for (HANDLE handle : m_timers.Handles()) {
            const Timer* timer = m_timers.Find(handle);
            if (timer->deleted || timer->pending || timer->running || !timer->due ||
                *timer->due > now) {
                continue;
            }
            if (earliest == nullptr || *timer->due < *m_timers.Find(earliest)->due) {
                earliest = handle;
            }
        }
        if (earliest == nullptr) {
            return;
        }
        m_timers.Find(earliest)->pending = true;
        m_pending.push_back(earliest);
    }
}

void TimerQueue::ThreadMain() {
    BatonGuard guard(m_desktop.baton());
    m_desktop.threads().BindCallingThread(*m_timerThread);
    SimThread& self = *m_timerThread;
    Scheduler& scheduler = m_desktop.scheduler();
    for (;;) {
        self.wait = &m_idle;
        while (m_pending.empty() && !m_stopping && !scheduler.ShuttingDown()) {
            scheduler.Wait(self, m_idle);
        }
        self.wait = nullptr;
        if (m_stopping || scheduler.ShuttingDown()) {
            return;
        }
        const HANDLE handle = m_pending.front();
        m_pending.pop_front();
        Timer* timer = m_timers.Find(handle);
        if (timer == nullptr || timer->deleted) {
            continue;
        }
        timer->pending = false;
        timer->running = true;
        m_running = handle;
        const std::int64_t due = *timer->due;
        ++m_callbacksRun;
        RunOutsideTheBaton(timer->callback, timer->parameter);
        m_running = nullptr;
        timer = m_timers.Find(handle);
        if (timer == nullptr) {
            continue;
        }
        timer->running = false;
        if (timer->deleted) {
            m_timers.Remove(handle);
        } else if (timer->period != 0) {
            const std::int64_t now = m_desktop.clock().Now();
            std::int64_t next = due + timer->period;
            timer->due = next > now ? next : now + timer->period;
        } else {
            timer->due.reset();
        }
    }
}

}  // namespace zr::sim

#include "platform/sim/Scheduler.h"

#include <algorithm>

#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/Threads.h"
#include "platform/sim/TimerQueue.h"
#include "platform/sim/Timers.h"
#include "platform/sim/VirtualClock.h"

namespace zr::sim {

Scheduler::Scheduler(Desktop& desktop) : m_desktop(desktop) {}

int Scheduler::Priority(const SimThread& thread) {
    // The timer thread first (a due callback runs before time goes on), then by thread id.
    return thread.kind == SimThread::Kind::TimerQueue ? 0 : static_cast<int>(thread.id);
}

bool Scheduler::IsReady(SimThread& thread) {
    WaitTerms* terms = thread.wait;
    if (terms == nullptr) {
        return false;
    }
    if (m_shutdown || terms->abandoned) {
        return true;
    }
    if (terms->takesSentMessages &&
        (thread.queue.HasIncoming() || m_desktop.keyboard().HasWorkFor(thread))) {
        return true;
    }
    if (terms->deadline && m_desktop.clock().Now() >= *terms->deadline) {
        return true;
    }
    return terms->condition && terms->condition();
}

bool Scheduler::AnyReady() {
    for (SimThread* thread : m_desktop.threads().All()) {
        if (IsReady(*thread)) {
            return true;
        }
    }
    return false;
}

bool Scheduler::IsMyTurn(SimThread& self) {
    for (SimThread* other : m_desktop.threads().All()) {
        if (other != &self && Priority(*other) < Priority(self) && IsReady(*other)) {
            return false;
        }
    }
    return true;
}

bool Scheduler::TimerCallbackBusy() {
    return m_desktop.timerQueue().CallbackBusy();
}

bool Scheduler::IsDecider(SimThread& self) {
    if (self.kind != SimThread::Kind::Program) {
        return false;
    }
    for (SimThread* other : m_desktop.threads().All()) {
        if (other != &self && other->kind == SimThread::Kind::Program && other->wait != nullptr &&
            other->id < self.id) {
            return false;
        }
    }
    return true;
}

bool Scheduler::HasOutsideProducers(SimThread& self) {
    for (SimThread* other : m_desktop.threads().All()) {
        if (other != &self && other->kind == SimThread::Kind::Program && other->alive &&
            other->wait == nullptr && other->outsideSeam) {
            return true;
        }
    }
    return false;
}

void Scheduler::Wait(SimThread& self, WaitTerms& terms) {
    WaitTerms* outer = self.wait;
    self.wait = &terms;
    Baton& baton = m_desktop.baton();
    for (;;) {
        if (IsReady(self) && IsMyTurn(self)) {
            break;
        }
        if (IsDecider(self) && !AnyReady() && !baton.HasAcquirers() && !TimerCallbackBusy()) {
            // The clock moves only while every program thread waits: another real thread, busy
            // outside the seam, acts first (or shows that it will not).
            if (HasOutsideProducers(self)) {
                const bool activity = baton.WaitForActivity(
                    [&] { return m_shutdown || (IsReady(self) && IsMyTurn(self)); },
                    m_desktop.options().stallWatchdog);
                if (activity) {
                    continue;
                }
            }
            if (AdvanceTime()) {
                continue;
            }
            BreakStall();
            continue;
        }
        baton.WaitUntil([&] {
            return m_shutdown || (IsReady(self) && IsMyTurn(self)) ||
                   (IsDecider(self) && !AnyReady() && !TimerCallbackBusy());
        });
    }
    self.wait = outer;
}

std::optional<std::int64_t> Scheduler::NextEventTime() {
    const std::int64_t now = m_desktop.clock().Now();
    std::optional<std::int64_t> next;
    auto consider = [&](std::optional<std::int64_t> time) {
        if (time && (!next || *time < *next)) {
            next = time;
        }
    };
    for (SimThread* thread : m_desktop.threads().All()) {
        const WaitTerms* terms = thread->wait;
        if (terms == nullptr) {
            continue;
        }
        if (terms->deadline && *terms->deadline > now) {
            consider(terms->deadline);
        }
        if (terms->kind == WaitTerms::Kind::Messages) {
            consider(m_desktop.timers().NextDue(thread->id));
        }
    }
    consider(m_desktop.timerQueue().NextDue());
    consider(m_desktop.user().NextDue());
    consider(m_desktop.keyboard().NextDeadline());
    return next;
}

bool Scheduler::AdvanceTime() {
    const std::optional<std::int64_t> next = NextEventTime();
    if (!next) {
        return false;
    }
    VirtualClock& clock = m_desktop.clock();
    if (*next > clock.TimeLimit()) {
        StopAtTimeLimit();
        return true;
    }
    clock.AdvanceTo(*next);
    m_desktop.timerQueue().FireDue(clock.Now());
    m_desktop.user().RunDue(clock.Now());
    m_desktop.keyboard().RunDue(clock.Now());
    return true;
}

void Scheduler::StopAtTimeLimit() {
    if (!m_timeLimitReached) {
        m_timeLimitReached = true;
        m_desktop.RecordFailure(kTimeLimit);
    }
    m_desktop.clock().AdvanceTo(m_desktop.clock().TimeLimit());
    for (SimThread* thread : m_desktop.threads().All()) {
        if (thread->wait == nullptr || thread->kind == SimThread::Kind::TimerQueue) {
            continue;
        }
        if (thread->wait->kind == WaitTerms::Kind::Messages) {
            thread->queue.PostQuit(0);
        }
        thread->wait->abandoned = true;
    }
}

void Scheduler::BreakStall() {
    bool waitsForMessages = false;
    for (SimThread* thread : m_desktop.threads().All()) {
        if (thread->wait != nullptr && thread->kind == SimThread::Kind::Program &&
            thread->wait->kind == WaitTerms::Kind::Messages) {
            thread->queue.PostQuit(0);
            thread->wait->abandoned = true;
            waitsForMessages = true;
        }
    }
    if (waitsForMessages) {
        m_desktop.RecordFailure(kWaitsForInput);
        return;
    }
    // Nobody waits for input: the threads wait for each other (or for a reply that cannot
    // come). Every such wait is given up, so that the program unwinds.
    for (SimThread* thread : m_desktop.threads().All()) {
        if (thread->wait != nullptr && thread->wait->kind != WaitTerms::Kind::TimerThreadIdle) {
            thread->wait->abandoned = true;
        }
    }
    m_desktop.RecordFailure(kThreadsWaitForEachOther);
}

void Scheduler::Shutdown() {
    m_shutdown = true;
    m_desktop.baton().NotifyAll();
}

}  // namespace zr::sim

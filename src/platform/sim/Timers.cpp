#include "platform/sim/Timers.h"

#include <algorithm>

#include "platform/sim/Desktop.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SimThread.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

constexpr UINT kMinimumElapse = 10;  // USER_TIMER_MINIMUM
constexpr UINT kMaximumElapse = 0x7FFFFFFF;

}  // namespace

Timers::Timers(Desktop& desktop) : m_desktop(desktop) {}

UINT_PTR Timers::Set(SimThread& thread, HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc,
                     DWORD& error) {
    if (hwnd != nullptr) {
        const Window* window = m_desktop.tree().Find(hwnd);
        if (window == nullptr || window->threadId != thread.id) {
            error = ERROR_INVALID_WINDOW_HANDLE;
            return 0;
        }
    }
    elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
    const std::int64_t due = m_desktop.clock().Now() + elapse;
    if (hwnd == nullptr) {
        // A thread timer gets an id of its own unless it replaces one of the thread's timers.
        auto existing = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
            return timer.hwnd == nullptr && timer.id == id && timer.threadId == thread.id;
        });
        if (existing != m_timers.end() && id != 0) {
            existing->elapse = elapse;
            existing->due = due;
            existing->proc = proc;
            return id;
        }
        id = m_nextThreadTimerId--;
        m_timers.push_back({nullptr, id, thread.id, elapse, due, proc});
        return id;
    }
    for (Timer& timer : m_timers) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.elapse = elapse;
            timer.due = due;
            timer.proc = proc;
            return id == 0 ? 1 : id;
        }
    }
    m_timers.push_back({hwnd, id, thread.id, elapse, due, proc});
    return id == 0 ? 1 : id;
}

bool Timers::Kill(SimThread& thread, HWND hwnd, UINT_PTR id) {
    auto found = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
        return timer.hwnd == hwnd && timer.id == id &&
               (hwnd != nullptr || timer.threadId == thread.id);
    });
    if (found == m_timers.end()) {
        return false;
    }
    m_timers.erase(found);
    return true;
}

void Timers::KillAllFor(HWND hwnd) {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [hwnd](const Timer& timer) { return timer.hwnd == hwnd; }),
                   m_timers.end());
}

std::optional<MSG> Timers::TakeDue(SimThread& thread, const MessageFilter& filter,
                                   const std::function<bool(HWND)>& windowMatches, bool remove) {
    if (!filter.MatchesMessage(WM_TIMER)) {
        return std::nullopt;
    }
    const std::int64_t now = m_desktop.clock().Now();
    Timer* earliest = nullptr;
    for (Timer& timer : m_timers) {
        if (timer.threadId == thread.id && timer.due <= now && windowMatches(timer.hwnd) &&
            (earliest == nullptr || timer.due < earliest->due)) {
            earliest = &timer;
        }
    }
    if (earliest == nullptr) {
        return std::nullopt;
    }
    MSG msg = m_desktop.messages().MakeMessage(earliest->hwnd, WM_TIMER, earliest->id,
                                               reinterpret_cast<LPARAM>(earliest->proc));
    if (remove) {
        earliest->due = now + earliest->elapse;
    }
    return msg;
}

std::optional<std::int64_t> Timers::NextDue(DWORD threadId) const {
    const std::int64_t now = m_desktop.clock().Now();
    std::optional<std::int64_t> next;
    for (const Timer& timer : m_timers) {
        if (timer.threadId == threadId && timer.due > now && (!next || timer.due < *next)) {
            next = timer.due;
        }
    }
    return next;
}

TIMERPROC Timers::ProcFor(HWND hwnd, UINT_PTR id, LPARAM proc) const {
    for (const Timer& timer : m_timers) {
        if (timer.hwnd == hwnd && timer.id == id && timer.proc != nullptr &&
            reinterpret_cast<LPARAM>(timer.proc) == proc) {
            return timer.proc;
        }
    }
    return nullptr;
}

}  // namespace zr::sim

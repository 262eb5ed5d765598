// One thread's message queue: messages sent to it from other threads, posted messages, the
// quit flag and routed input. WM_PAINT and WM_TIMER are not queued: they are synthesised at
// retrieval from windows' update regions and expired timers, as on Windows.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/User.h"

namespace zr::sim {

struct SimThread;

// A message sent from another thread (or a call to run on this thread, such as a position
// change of one of its windows or a low-level hook call), waiting for this thread to take it.
struct SentItem {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> call;  // when set, run instead of delivering a message
    SimThread* sender = nullptr;    // null for a notification nobody waits for
    bool done = false;
    bool abandoned = false;  // the sender gave up (timeout, stall); the result goes nowhere
    LRESULT result = 0;
};

struct MessageFilter {
    HWND hwnd = nullptr;  // null: any; (HWND)-1: thread messages only; else the window and its
                          // children (the caller resolves children)
    UINT first = 0;
    UINT last = 0;

    bool MatchesMessage(UINT message) const {
        if (first == 0 && last == 0) {
            return true;
        }
        return message >= first && message <= last;
    }
};

class MessageQueue {
public:
    void Post(const MSG& msg) { m_posted.push_back(msg); }
    void PostInput(const MSG& msg) { m_input.push_back(msg); }
    void PostQuit(int exitCode);
    bool QuitPosted() const { return m_quitPosted; }

    // The first posted (or input) message the filter accepts, and whether the window matched;
    // `windowMatches` decides the window part of the filter.
    std::optional<MSG> TakePosted(const MessageFilter& filter,
                                  const std::function<bool(HWND)>& windowMatches, bool remove);
    std::optional<MSG> TakeInput(const MessageFilter& filter,
                                 const std::function<bool(HWND)>& windowMatches, bool remove);
    // WM_QUIT, only once nothing at all is posted.
    std::optional<MSG> TakeQuit(const MessageFilter& filter, bool remove);

    bool HasPosted() const { return !m_posted.empty(); }
    bool HasInput() const { return !m_input.empty(); }

    std::deque<std::shared_ptr<SentItem>>& Incoming() { return m_incoming; }
    bool HasIncoming() const { return !m_incoming.empty(); }

    // Drops everything addressed to a destroyed window.
    void ForgetWindow(HWND hwnd);

private:
    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    bool m_quitPosted = false;
    int m_quitCode = 0;
    std::deque<std::shared_ptr<SentItem>> m_incoming;
};

}  // namespace zr::sim

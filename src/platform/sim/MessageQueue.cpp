#include "platform/sim/MessageQueue.h"

#include <algorithm>

namespace zr::sim {
namespace {

std::optional<MSG> TakeFrom(std::deque<MSG>& queue, const MessageFilter& filter,
                            const std::function<bool(HWND)>& windowMatches, bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!filter.MatchesMessage(it->message) || !windowMatches(it->hwnd)) {
            continue;
        }
        MSG msg = *it;
        if (remove) {
            queue.erase(it);
        }
        return msg;
    }
    return std::nullopt;
}

}  // namespace

void MessageQueue::PostQuit(int exitCode) {
    m_quitPosted = true;
    m_quitCode = exitCode;
}

std::optional<MSG> MessageQueue::TakePosted(const MessageFilter& filter,
                                            const std::function<bool(HWND)>& windowMatches,
                                            bool remove) {
    return TakeFrom(m_posted, filter, windowMatches, remove);
}

std::optional<MSG> MessageQueue::TakeInput(const MessageFilter& filter,
                                           const std::function<bool(HWND)>& windowMatches,
                                           bool remove) {
    return TakeFrom(m_input, filter, windowMatches, remove);
}

std::optional<MSG> MessageQueue::TakeQuit(const MessageFilter& filter, bool remove) {
    if (!m_quitPosted || !m_posted.empty() || !filter.MatchesMessage(WM_QUIT)) {
        return std::nullopt;
    }
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(m_quitCode);
    if (remove) {
        m_quitPosted = false;
    }
    return msg;
}

void MessageQueue::ForgetWindow(HWND hwnd) {
    auto addressed = [hwnd](const MSG& msg) { return msg.hwnd == hwnd; };
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(), addressed), m_posted.end());
    m_input.erase(std::remove_if(m_input.begin(), m_input.end(), addressed), m_input.end());
}

}  // namespace zr::sim

#include "platform/sim/Baton.h"

namespace zr::sim {

void Baton::Acquire() {
    std::unique_lock lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_depth > 0 && m_owner == self) {
        ++m_depth;
        return;
    }
    ++m_acquirers;
    m_changed.wait(lock, [&] { return m_depth == 0; });
    --m_acquirers;
    m_owner = self;
    m_depth = 1;
}

void Baton::Release() {
    std::unique_lock lock(m_mutex);
    if (--m_depth == 0) {
        m_owner = std::thread::id();
        ++m_releases;
        lock.unlock();
        m_changed.notify_all();
    }
}

bool Baton::HasAcquirers() const {
    std::lock_guard lock(m_mutex);
    return m_acquirers > 0;
}

bool Baton::HeldByCurrentThread() const {
    std::lock_guard lock(m_mutex);
    return m_depth > 0 && m_owner == std::this_thread::get_id();
}

void Baton::WaitUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(m_mutex);
    const int depth = m_depth;
    m_depth = 0;
    m_owner = std::thread::id();
    ++m_releases;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_depth == 0 && m_acquirers == 0 && ready(); });
    m_owner = std::this_thread::get_id();
    m_depth = depth;
}

bool Baton::WaitForActivity(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    const int depth = m_depth;
    m_depth = 0;
    m_owner = std::thread::id();
    const std::uint64_t releases = ++m_releases;
    m_changed.notify_all();
    const bool woke = m_changed.wait_for(lock, timeout, [&] {
        return m_depth == 0 && m_acquirers == 0 && (m_releases != releases || ready());
    });
    // Take the baton back whatever happened; the caller looks at the state again.
    m_changed.wait(lock, [&] { return m_depth == 0; });
    m_owner = std::this_thread::get_id();
    m_depth = depth;
    return woke;
}

void Baton::NotifyAll() {
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

}  // namespace zr::sim

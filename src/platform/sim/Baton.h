// The desktop-wide lock. Every seam call holds it, including while the simulated desktop calls
// back into the program (window procedures, hooks, timer callbacks), so that only one simulated
// thread acts at a time and a run is deterministic. A thread gives it up entirely only while it
// waits (for a message, a reply, the clock), and takes it back at the depth it had.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace zr::sim {

class Baton {
public:
    void Acquire();
    void Release();
    bool HeldByCurrentThread() const;
    // Threads blocked in Acquire: they want to run, so time must not move on without them.
    bool HasAcquirers() const;

    // Gives the baton up entirely and waits until `ready` holds, evaluated while nobody holds
    // the baton (so the state it reads is stable); returns holding it again at the old depth.
    void WaitUntil(const std::function<bool()>& ready);
    // As WaitUntil, but gives up after `timeout` of real time when nobody else took and gave
    // back the baton meanwhile; returns false then.
    bool WaitForActivity(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
    // Wakes waiters whose condition depends on state changed outside the baton (shutdown).
    void NotifyAll();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_owner;
    int m_depth = 0;
    int m_acquirers = 0;
    std::uint64_t m_releases = 0;  // counts full releases, the activity a watchdog looks for
};

// Holds the baton for a scope.
class BatonGuard {
public:
    explicit BatonGuard(Baton& baton) : m_baton(baton) { m_baton.Acquire(); }
    ~BatonGuard() { m_baton.Release(); }
    BatonGuard(const BatonGuard&) = delete;
    BatonGuard& operator=(const BatonGuard&) = delete;

private:
    Baton& m_baton;
};

}  // namespace zr::sim

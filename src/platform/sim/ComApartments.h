// How often each thread initialised the component runtime (CoInitialize) and did not yet
// uninitialise it.
#pragma once

#include <map>
#include <mutex>
#include <thread>

namespace zr::sim {

class ComApartments {
public:
    // Returns the thread's count before this call.
    int Enter() {
        std::lock_guard lock(m_mutex);
        return m_counts[std::this_thread::get_id()]++;
    }
    void Leave() {
        std::lock_guard lock(m_mutex);
        auto found = m_counts.find(std::this_thread::get_id());
        if (found != m_counts.end() && --found->second == 0) {
            m_counts.erase(found);
        }
    }
    int CountForThisThread() const {
        std::lock_guard lock(m_mutex);
        auto found = m_counts.find(std::this_thread::get_id());
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::thread::id, int> m_counts;
};

}  // namespace zr::sim

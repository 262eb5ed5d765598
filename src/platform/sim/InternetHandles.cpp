#include "platform/sim/InternetHandles.h"

#include <vector>

namespace zr::sim {

HINTERNET InternetHandles::Add(HINTERNET parent, InternetObject object) {
    std::lock_guard lock(m_mutex);
    auto* handle = reinterpret_cast<HINTERNET>(m_next);
    m_next += 4;
    m_entries[handle] = std::make_shared<InternetEntry>(InternetEntry{parent, std::move(object)});
    return handle;
}

std::shared_ptr<InternetEntry> InternetHandles::Find(HINTERNET handle) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(handle);
    return found != m_entries.end() ? found->second : nullptr;
}

bool InternetHandles::Close(HINTERNET handle) {
    std::lock_guard lock(m_mutex);
    if (m_entries.count(handle) == 0) {
        return false;
    }
    std::vector<HINTERNET> closing{handle};
    while (!closing.empty()) {
        const HINTERNET next = closing.back();
        closing.pop_back();
        m_entries.erase(next);
        for (const auto& [child, entry] : m_entries) {
            if (entry->parent == next) {
                closing.push_back(child);
            }
        }
    }
    return true;
}

std::size_t InternetHandles::Count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace zr::sim

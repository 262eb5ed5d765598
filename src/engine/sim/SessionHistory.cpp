#include "engine/sim/SessionHistory.h"

namespace zr::engine::sim {
namespace {

NavigationRequest RequestFor(const HistoryEntry& entry) {
    NavigationRequest request;
    request.url = entry.url;
    request.method = entry.method;
    request.body = entry.body;
    request.headers = entry.headers;
    return request;
}

}  // namespace

void SessionHistory::Commit(const HistoryEntry& entry, HistoryAction action, int index) {
    switch (action) {
        case HistoryAction::Push:
            m_entries.resize(static_cast<std::size_t>(m_current) + 1);
            m_entries.push_back(entry);
            m_current = static_cast<int>(m_entries.size()) - 1;
            return;
        case HistoryAction::Replace:
            if (m_current < 0) {
                m_entries.push_back(entry);
                m_current = 0;
            } else {
                m_entries[static_cast<std::size_t>(m_current)] = entry;
            }
            return;
        case HistoryAction::Traverse:
            if (index >= 0 && index < static_cast<int>(m_entries.size())) {
                m_current = index;
                m_entries[static_cast<std::size_t>(index)] = entry;
            }
            return;
        case HistoryAction::None:
            return;
    }
}

NavigationRequest SessionHistory::BackRequest() const {
    NavigationRequest request = RequestFor(m_entries[static_cast<std::size_t>(m_current - 1)]);
    request.history = HistoryAction::Traverse;
    request.historyIndex = m_current - 1;
    return request;
}

NavigationRequest SessionHistory::ReloadRequest() const {
    NavigationRequest request;
    if (m_current >= 0) {
        request = RequestFor(m_entries[static_cast<std::size_t>(m_current)]);
    }
    request.history = HistoryAction::None;
    request.raiseBeforeNavigate = false;
    return request;
}

}  // namespace zr::engine::sim

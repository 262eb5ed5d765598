// The pages of a browser control's top-level window, in order, with the one shown.
#pragma once

#include <string>
#include <vector>

#include "engine/sim/NavigationRequest.h"

namespace zr::engine::sim {

struct HistoryEntry {
    std::string url;
    std::string method;
    std::string body;
    std::string headers;
};

class SessionHistory {
public:
    // Records the arrival of a page as `action` says.
    void Commit(const HistoryEntry& entry, HistoryAction action, int index);

    bool CanGoBack() const { return m_current > 0; }
    // The request that goes back one entry; only when CanGoBack.
    NavigationRequest BackRequest() const;
    // The request that loads the current entry again (no BeforeNavigate2, no new entry).
    NavigationRequest ReloadRequest() const;

    int current() const { return m_current; }
    const std::vector<HistoryEntry>& entries() const { return m_entries; }

private:
    std::vector<HistoryEntry> m_entries;
    int m_current = -1;
};

}  // namespace zr::engine::sim

#include "platform/sim/Journal.h"

#include <cstdio>

namespace zr::sim {

void Journal::Record(std::int64_t timeMs, std::string call, std::string target, std::string before,
                     std::string after) {
    JournalNamer namer;
    {
        std::lock_guard lock(m_mutex);
        namer = m_namer;
    }
    // Named outside the lock: the namer reads the desktop, which may journal nothing meanwhile.
    std::string name = namer ? namer(target) : std::string();
    std::lock_guard lock(m_mutex);
    m_entries.push_back({timeMs,
                         std::move(call),
                         std::move(target),
                         std::move(before),
                         std::move(after),
                         std::move(name),
                         {},
                         {}});
}

void Journal::SetNamer(JournalNamer namer) {
    std::lock_guard lock(m_mutex);
    m_namer = std::move(namer);
}

std::vector<JournalEntry> Journal::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<JournalEntry> Journal::EntriesFor(const std::string& call) const {
    std::lock_guard lock(m_mutex);
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : m_entries) {
        if (entry.call == call) {
            found.push_back(entry);
        }
    }
    return found;
}

void Journal::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::string FormatJournalEntry(const JournalEntry& entry) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.3fs]", static_cast<double>(entry.timeMs) / 1000.0);
    std::string line = std::string(stamp) + " " + entry.call + " " +
                       (entry.targetName.empty() ? entry.target : entry.targetName);
    if (!entry.before.empty() || !entry.after.empty()) {
        const std::string& before = entry.beforeName.empty() ? entry.before : entry.beforeName;
        const std::string& after = entry.afterName.empty() ? entry.after : entry.afterName;
        line += ": " + (before.empty() ? std::string("(none)") : before) + " -> " +
                (after.empty() ? std::string("(none)") : after);
    }
    return line;
}

}  // namespace zr::sim

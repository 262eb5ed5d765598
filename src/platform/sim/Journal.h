// The journal: every platform call that changes the machine, in the order it happened, with
// the value it replaced. Tests compare it; the scenario runner prints it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zr::sim {

struct JournalEntry {
    std::int64_t timeMs;  // virtual time of the change
    std::string call;     // the platform call, e.g. "SetWindowPlacement"
    std::string target;   // what it changed, e.g. "Shell_TrayWnd \"\" (0x10004)"
    std::string before;   // the value it replaced ("" when there was none)
    std::string after;    // the new value
    // What the target is to a reader ("main frame", "taskbar"), when the journal's namer knows;
    // empty otherwise. Likewise for values that name a window (the foreground's changes).
    std::string targetName;
    std::string beforeName;
    std::string afterName;
};

// Gives a journal target (as WindowTree::Describe writes it) a readable name, or "".
using JournalNamer = std::function<std::string(const std::string& target)>;

class Journal {
public:
    void Record(std::int64_t timeMs, std::string call, std::string target, std::string before,
                std::string after);
    std::vector<JournalEntry> Entries() const;
    // Entries whose call is `call`, in order.
    std::vector<JournalEntry> EntriesFor(const std::string& call) const;
    void Clear();
    // Names each target as it is recorded (while the window it describes still exists).
    void SetNamer(JournalNamer namer);

private:
    mutable std::mutex m_mutex;
    std::vector<JournalEntry> m_entries;
    JournalNamer m_namer;
};

// One line per entry: "[   1.500s] SetWindowPlacement Shell_TrayWnd ...: shown -> hidden"; a
// named target is written as its name.
std::string FormatJournalEntry(const JournalEntry& entry);

}  // namespace zr::sim

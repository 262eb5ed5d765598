// The blacklist table object the application owns: building it fills the process-wide
// blacklist from the built-in entries, and lookups match running process names against it.
#pragma once

#include <string_view>

#include "common/ProcessBlacklist.h"

namespace zr {

class ProcessBlacklistTable {
public:
    // Fills the process-wide blacklist, once per process.
    ProcessBlacklistTable();
    virtual ~ProcessBlacklistTable() = default;
    ProcessBlacklistTable(const ProcessBlacklistTable&) = delete;
    ProcessBlacklistTable& operator=(const ProcessBlacklistTable&) = delete;

    // Looks a process image name up in the process-wide blacklist; on a match the process-wide
    // matched texts are set.
    bool Contains(std::string_view imageName) const;
    // The same lookup answering in `match`, the process-wide texts untouched: safe from the
    // process watch's thread, as the blacklist itself never changes after start-up.
    bool Find(std::string_view imageName, BlacklistMatch& match) const;
};

// Scrambles `imageName` and finds it as a key of `blacklist` (names shorter than 4 characters
// are never found). On a match, `match` receives the unscrambled key and value.
bool FindInBlacklist(std::string_view imageName, const ProcessBlacklist& blacklist,
                     BlacklistMatch& match);

}  // namespace zr

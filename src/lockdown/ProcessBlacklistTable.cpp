#include "lockdown/ProcessBlacklistTable.h"

#include <string>

#include "common/ProcessWide.h"
#include "lockdown/BuiltInBlacklist.h"
#include "lockdown/Scramble.h"

namespace zr {

ProcessBlacklistTable::ProcessBlacklistTable() {
    ProcessBlacklist& blacklist = ProcessWide().blacklist;
    if (!blacklist.empty()) {
        return;
    }
    for (const ScrambledBlacklistEntry& entry : BuiltInBlacklist()) {
        blacklist.emplace(entry.imageName, entry.displayName);
    }
}

bool ProcessBlacklistTable::Contains(std::string_view imageName) const {
    ProcessWideState& state = ProcessWide();
    return FindInBlacklist(imageName, state.blacklist, state.blacklistMatch);
}

bool ProcessBlacklistTable::Find(std::string_view imageName, BlacklistMatch& match) const {
    return FindInBlacklist(imageName, ProcessWide().blacklist, match);
}

bool FindInBlacklist(std::string_view imageName, const ProcessBlacklist& blacklist,
                     BlacklistMatch& match) {
    std::string scrambled;
    if (ScrambleText(imageName, kBlacklistKey, scrambled) < 0) {
        return false;  // too short to scramble: never listed
    }
    const auto entry = blacklist.find(scrambled);
    if (entry == blacklist.end()) {
        return false;
    }
    UnscrambleText(entry->first, kBlacklistKey, match.imageName);
    // An empty display name cannot be unscrambled and stays empty.
    match.displayName.clear();
    UnscrambleText(entry->second, kBlacklistKey, match.displayName);
    return true;
}

}  // namespace zr

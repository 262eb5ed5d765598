// The blacklist built into the program: image names and display names, each scrambled under the
// built-in key and escaped. The table is generated at build time from resources/blacklist.csv.
#pragma once

#include <span>
#include <string_view>

namespace zr {

struct ScrambledBlacklistEntry {
    std::string_view imageName;
    std::string_view displayName;  // empty when the application has no display name
};

std::span<const ScrambledBlacklistEntry> BuiltInBlacklist();

}  // namespace zr

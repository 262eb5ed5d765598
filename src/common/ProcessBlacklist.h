// The blacklist table: scrambled, escaped image names mapped to scrambled, escaped display names,
// compared byte by byte. And the texts of the last match, unscrambled.
#pragma once

#include <map>
#include <string>

namespace zr {

using ProcessBlacklist = std::map<std::string, std::string>;

struct BlacklistMatch {
    std::string imageName;    // lower case, as the table holds it
    std::string displayName;  // the application's name; empty when it has none
};

}  // namespace zr

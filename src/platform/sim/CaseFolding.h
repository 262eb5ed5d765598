// Case-insensitive comparison of narrow Windows names (registry keys, file names, module names),
// folding letters of the ANSI code page (Windows-1252) as Windows does for its names.
#pragma once

#include <string>
#include <string_view>

namespace zr::sim {

// The upper-case form of one Windows-1252 character.
char FoldCase(char c);
std::string FoldCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Orders names as Windows compares them: ignoring letter case.
struct IgnoringCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace zr::sim

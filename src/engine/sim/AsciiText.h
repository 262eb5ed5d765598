// Letter case and blanks of protocol text (tag and attribute names, schemes, header names,
// keywords), which compare without regard to the case of ASCII letters.
#pragma once

#include <string>
#include <string_view>

namespace zr::engine::sim {

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
// Without leading and trailing spaces, tabs and line breaks.
std::string_view TrimBlanks(std::string_view text);

}  // namespace zr::engine::sim

// Letter case of the program's single-byte texts (image names, titles). Only the ASCII letters
// change case: the names compared this way are file names and fixed literals.
#pragma once

#include <string>
#include <string_view>

namespace zr {

std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

// Negative, zero or positive as `a` sorts before, with or after `b`, ignoring letter case.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zr

// White-space trimming as the class library's string does it: space, tab, line feed, vertical
// tab, form feed and carriage return.
#pragma once

#include <string_view>

namespace zr {

bool IsWhiteSpace(char c);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

}  // namespace zr

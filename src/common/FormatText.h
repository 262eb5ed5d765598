// printf-style formatting into a string, for the texts the program builds from fixed formats
// (log lines, addresses).
#pragma once

#include <string>

namespace zr {

[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

}  // namespace zr

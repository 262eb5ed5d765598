// Times as text, through the C runtime's conversions and strftime, into 128 characters.
#pragma once

#include <cstdint>
#include <string>

namespace zr {

// The current time in Coordinated Universal Time, formatted with `format`; empty when the time
// cannot be converted or the text does not fit in 128 characters.
std::string FormatUtcTime(const char* format);

// `time` (seconds since 1970) as local time, formatted the same way.
std::string FormatLocalTime(std::int64_t time, const char* format);

}  // namespace zr

// The request time of the extra request headers: UTC, "%d:%m:%Y:%H:%M" (day, month, four-digit
// year, hour and minute, zero-padded, colons between).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr {

inline constexpr char kRequestTimeFormat[] = "%d:%m:%Y:%H:%M";

// The request time of a moment given in seconds since 1970 (UTC).
std::string FormatRequestTime(std::int64_t secondsSince1970);

// The moment (seconds since 1970, at the start of its minute) that a request time names; empty
// unless the text has exactly the request-time shape and names a real date and time.
std::optional<std::int64_t> ParseRequestTime(std::string_view text);

}  // namespace zr

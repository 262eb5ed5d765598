// The secrets this program shares with the assessment server: the ten launch keys (also the
// salts of the digest-form security code) and the key of the keyed-form security code. The
// browser and the server's toolkit both link this one table, so they cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zr {

inline constexpr std::size_t kLaunchKeyCount = 10;

// Printable ASCII strings of 60, 57, 62, 62, 59, 55, 60, 68, 59 and 58 characters, indexed 0 to 9.
const std::array<std::string_view, kLaunchKeyCount>& LaunchKeys();

// The key of the keyed security code (26 printable ASCII characters).
inline constexpr std::string_view kHmacKey = "Pq7#vRt2!Lw9xZ^bN4m&Hc8sYd";

}  // namespace zr

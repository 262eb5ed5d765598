// The launch keys this program shares with the assessment server (also the salts of the
// digest-form security code). The browser and the server's toolkit both link this one table, so
// they cannot drift apart; the keyed form's key is the application object's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zr {

inline constexpr std::size_t kLaunchKeyCount = 10;

// Printable ASCII strings of 60, 57, 62, 62, 59, 55, 60, 68, 59 and 58 characters, indexed 0 to 9.
const std::array<std::string_view, kLaunchKeyCount>& LaunchKeys();

}  // namespace zr

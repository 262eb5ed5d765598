// The MD5 digest (RFC 1321): the salted security code and the blacklist's help-page names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

std::array<std::uint8_t, 16> Md5Digest(std::string_view bytes);

// The digest as 32 lower-case hexadecimal digits.
std::string Md5Text(std::string_view bytes);

}  // namespace zr

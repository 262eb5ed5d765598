// Deciphering of the launch payload: hexadecimal digits, then RC4 under one of the launch keys;
// and the URL-safe base64 of the "url" launch form.
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The bytes written by pairs of hexadecimal digits (digits and upper-case A-F). Decoding stops
// at the first pair whose first character is not such a digit, so a line end after the payload
// ends it; a pair whose second character is not a digit gives the first digit's value alone; a
// trailing odd character is ignored.
std::string DecodeHexadecimal(std::string_view text);

class CLaunchDecoder {
public:
    // Hexadecimal decoding followed by RC4 with the launch key at `keyIndex`. Throws
    // std::invalid_argument for an index outside the key table.
    std::string Decode(std::string_view text, int keyIndex) const;
};

// URL-safe base64 ("-" and "_" for "+" and "/", padding optional) through the platform's base64
// decoder; the result ends at the first zero byte. False when the platform rejects the text.
bool DecodeBase64Url(std::string_view text, std::string& result);

}  // namespace zr

// The blacklist's obfuscation: a chained XOR under a key, written with "%XX" escapes. Lookups
// scramble the candidate name instead of unscrambling the table.
#pragma once

#include <string>
#include <string_view>

namespace zr {

inline constexpr std::string_view kBlacklistKey = "T4HXRN7GWJ2PZK6E";

inline constexpr int kScrambleTextTooShort = -2;  // fewer than 4 characters
inline constexpr int kScrambleKeyTooShort = -3;   // fewer than 2 characters

// A digit or ASCII letter as itself; every other byte as "%" and two upper-case hex digits.
std::string EscapeByte(unsigned char byte);

// Scrambles `plain` under `key` into escaped text. Returns the output's length, or one of the
// negative results above with `output` left as it was.
int ScrambleText(std::string_view plain, std::string_view key, std::string& output);

// The inverse of ScrambleText: "%" with two hex digits (either case) is one byte, any other
// character itself. Returns the plain text's length, or a negative result as above.
int UnscrambleText(std::string_view escaped, std::string_view key, std::string& output);

}  // namespace zr

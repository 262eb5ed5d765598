// Windows-1252, the ANSI code page of the simulated desktop, for the wide-character window
// functions (FindWindowW) that compare with the ANSI text windows keep.
#pragma once

#include <optional>
#include <string>

#include "platform/Types.h"

namespace zr::sim {

// The Windows-1252 byte of one UTF-16 unit, if the code page has one.
std::optional<char> UnicodeToWindows1252(char16_t unit);

// Converts a null-terminated UTF-16 text; false when a character has no Windows-1252 byte.
bool ToWindows1252(LPCWSTR wide, std::string& narrow);

}  // namespace zr::sim

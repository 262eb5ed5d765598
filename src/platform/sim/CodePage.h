// Windows-1252, the ANSI code page of the simulated desktop, for the wide-character window
// functions (FindWindowW) that compare with the ANSI text windows keep.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr::sim {

// Converts a null-terminated UTF-16 text; false when a character has no Windows-1252 byte.
bool ToWindows1252(LPCWSTR wide, std::string& narrow);

}  // namespace zr::sim

// Texts of the program's string table.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// The string-table entry `id`; when it cannot be loaded, the platform's last error code in
// decimal (so a missing text still says something traceable).
std::string LoadResourceString(UINT id);

}  // namespace zr

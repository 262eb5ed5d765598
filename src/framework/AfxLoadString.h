// String-table entries through the seam (LoadStringA in the program's module).
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// The entry's text; false (and an empty text) when the table has no such entry.
BOOL AfxLoadString(UINT id, std::string& text);
std::string AfxLoadString(UINT id);

}  // namespace zr

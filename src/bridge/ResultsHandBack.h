// The results hand-back: the page in another browser program's window on the desktop whose
// address before its "?" equals the results address before its "?" replaces itself by the full
// results address. Only that page or one level of its frames is looked at.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// Walks the desktop's windows below the topmost one (found from `mainWindow`) for other
// browsers' frame windows ("IEFrame", "MozillaWindowClass") and their document windows. True
// when a page was redirected; false when none matched, the accessibility library or its entry
// point is missing, or a hung window did not answer in time.
bool HandBackResults(HWND mainWindow, const std::string& results);

}  // namespace zr

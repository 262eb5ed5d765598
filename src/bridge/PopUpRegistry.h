// The registry of open pop-up windows: each pop-up's address (its key) and window. Keys compare
// byte by byte, so the registry runs in ascending address order and two addresses that differ
// only in letter case are two pop-ups. It lives in the process-wide state; the pop-ups enter and
// leave it, and the keyboard filter walks it to find the pop-up that holds the focus.
#pragma once

#include <string>

#include "common/SecondaryWindowsState.h"

namespace zr {

class CPopUpDialog;

// The first pop-up, in the registry's order, whose window contains `focus` (IsChild); null when
// none does.
CPopUpDialog* PopUpContaining(HWND focus);

// The registered pop-up for `href`, or null.
CPopUpDialog* FindPopUp(const std::string& href);

}  // namespace zr

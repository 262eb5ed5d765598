// What the pop-up windows and the frame window keep for the life of the process. Their window
// classes live in src/bridge; the process-wide state holds only handles and the start screen.
#pragma once

#include <map>
#include <string>

#include "common/ScreenSize.h"
#include "platform/Types.h"

namespace zr {

class CFrameDialog;

// The registry of open pop-up windows: each pop-up's address (its key) and window. Keys compare
// byte by byte, so the registry runs in ascending address order and two addresses that differ
// only in letter case are two pop-ups.
using PopUpRegistry = std::map<std::string, HWND>;

struct SecondaryWindowsState {
    // The screen the program started on: the option defaults are taken of it.
    ScreenSize startScreen;
    PopUpRegistry popUps;
    // The one frame window; empty at start, and again as soon as the page closes the frame.
    CFrameDialog* frame = nullptr;
};

}  // namespace zr

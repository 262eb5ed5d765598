// What the pop-up windows and the frame window keep for the life of the process.
#pragma once

#include "bridge/PopUpRegistry.h"
#include "bridge/ScreenSize.h"

namespace zr {

class CFrameDialog;

struct SecondaryWindowsState {
    // The screen the program started on: the option defaults are taken of it.
    ScreenSize startScreen;
    PopUpRegistry popUps;
    // The one frame window; empty at start, and again as soon as the page closes the frame.
    CFrameDialog* frame = nullptr;
};

}  // namespace zr

// The program's process-wide tables, gathered in one object so that each test can start from a
// clean process. Everything that lives as long as the process (not as long as one window or the
// application object) belongs here.
#pragma once

#include <string>

#include "common/HiddenWindowTable.h"
#include "common/KeyboardFilterState.h"
#include "common/ProcessBlacklist.h"
#include "common/SecondaryWindowsState.h"
#include "platform/Kernel.h"

namespace zr {

class CSplashWindow;

// The splash window's settings and the one splash window (null when none exists; the window
// object clears it when it goes).
struct SplashState {
    LONG splashEnabled = 0;
    CSplashWindow* splashWindow = nullptr;
    std::string splashText;
};

struct ProcessWideState {
    KeyboardFilterState keyboardFilter;
    HiddenWindowTable hiddenWindows;
    ProcessBlacklist blacklist;
    BlacklistMatch blacklistMatch;
    // The operating system's version record, read once at start-up.
    OSVERSIONINFOEXA osVersion{};
    SplashState splash;
    SecondaryWindowsState secondaryWindows;
};

// The one instance.
ProcessWideState& ProcessWide();

// Back to the state of a fresh process (test fixtures only: the program never calls it).
void ResetProcessWide();

}  // namespace zr

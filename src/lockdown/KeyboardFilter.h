// The keyboard filter: a low-level keyboard hook for the whole desktop that applies the rules of
// KeyboardFilterRules to every key event, with what the application reports at that moment. The
// hook lives on a thread of its own (KeyboardFilterThread); the user-interface thread keeps the
// filter's view of the keyboard focus current.
#pragma once

#include "platform/Types.h"

namespace zr {

class KeyboardFilterHost;

// Starts the filter's thread, which installs the hook for every thread of the desktop; `host`
// must outlive the installation. A failed installation leaves the program without the filter
// and answers false. Installing again while installed changes nothing.
bool InstallKeyboardFilter(KeyboardFilterHost& host, HINSTANCE instance);

// On the user-interface thread: reads the focused element and the command windows from the host
// into the filter's copy. The application calls it after every message it handles.
void RefreshKeyboardFilterFocus();

// Stops the filter's thread, which takes its hook out; the hidden windows stay hidden. The first
// step of every way the session ends.
void StopKeyboardFilter();

// Stops the filter if it still runs, and then gives back the windows hidden when the desktop was
// concealed, emptying their table: a second removal gives nothing back.
void RemoveKeyboardFilter();

// The hook procedure (exposed for the platform and for tests).
LRESULT KeyboardFilterProc(int code, WPARAM messageKind, LPARAM keyRecord);

}  // namespace zr

// The keyboard filter: a low-level keyboard hook for the whole desktop that applies the rules of
// KeyboardFilterRules to every key event, with what the application reports at that moment.
#pragma once

#include "platform/Types.h"

namespace zr {

class KeyboardFilterHost;

// Installs the hook for every thread of the desktop; `host` must outlive the installation. A
// failed installation leaves the program without the filter and answers false. Installing
// again while installed changes nothing.
bool InstallKeyboardFilter(KeyboardFilterHost& host, HINSTANCE instance);

// Removes the hook, if installed, and then gives back the windows hidden when the desktop was
// concealed, emptying their table: a second removal gives nothing back.
void RemoveKeyboardFilter();

// The hook procedure (exposed for the platform and for tests).
LRESULT KeyboardFilterProc(int code, WPARAM messageKind, LPARAM keyRecord);

}  // namespace zr

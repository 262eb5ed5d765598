// Hiding every other visible top-level window for the session, remembering how each was placed,
// and giving them back at the end.
#pragma once

#include "common/HiddenWindowTable.h"
#include "platform/Types.h"

namespace zr {

// Hides every visible top-level window but `mainWindow` (entering each in `hiddenWindows`) and
// lays the cover window over the virtual screen. False when the cover window could not be made;
// the windows stay hidden then.
bool ConcealDesktop(HWND mainWindow, HINSTANCE instance, HiddenWindowTable& hiddenWindows,
                    HWND& coverWindow);

// Puts every hidden window back as it was, in ascending handle order, then repaints the
// taskbar. Windows that have gone meanwhile are skipped.
void ReleaseHiddenWindows(const HiddenWindowTable& hiddenWindows);

}  // namespace zr

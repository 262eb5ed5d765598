// The cover window: a disabled pop-up over the whole virtual screen that lies behind the
// browser, so that nothing of the desktop shows around it.
#pragma once

#include "platform/Types.h"

namespace zr {

inline constexpr char kCoverWindowClass[] = "PresenterClass";

// Registers the class and creates the window, marked topmost. Null when either fails.
HWND CreateCoverWindow(HINSTANCE instance);

// Destroying the cover window ends the application's message loop; a close request is ignored.
LRESULT CoverWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zr

// The toolbar control, "ToolbarWindow32": buttons in a row, each with a command, a state and
// an image; a click on an enabled button sends WM_COMMAND (the command, BN_CLICKED) to the
// parent. Each button is painted with its image from the normal, hot or disabled image list.
#pragma once

#include "platform/Gdi.h"

namespace zr::sim {

LRESULT ToolbarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zr::sim

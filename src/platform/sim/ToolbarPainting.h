// The toolbar control's layout and painting.
#pragma once

#include <vector>

#include "platform/Gdi.h"

namespace zr::sim {

class Desktop;
struct Toolbar;

// Each button's rectangle in the control's client area; empty for a hidden one. Buttons sit
// in one row from the left; a separator is as wide as its image field says, 8 by default.
std::vector<RECT> ToolbarButtonRects(const Toolbar& toolbar);
// The enabled, visible button (not a separator) under a client point, or -1.
int ToolbarButtonAt(const Toolbar& toolbar, POINT point);

// WM_PAINT: each visible button's image, from the disabled list for a disabled button, the
// hot list for the button under the mouse, the normal list otherwise (the normal list stands
// in for a missing one); a flat toolbar edges its hot button raised and a pressed or checked
// one sunken, a plain one edges every button.
void PaintToolbar(Desktop& desktop, HWND hwnd);

}  // namespace zr::sim

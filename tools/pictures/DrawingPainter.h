// Paints what a window's drawing record holds (fills, copied bitmaps, toolbar images, edges and
// text, each under the world transform it was drawn with) with cairo, the text in a real font
// fitted to the line the program laid it out in.
#pragma once

#include <cairo.h>

#include "platform/User.h"

namespace zr::sim {
class Desktop;
}

namespace zr::tools::pictures {

// The window's record, with its client area's top-left corner at the current origin; false
// when nothing is recorded for it.
bool PaintDrawings(cairo_t* cairo, sim::Desktop& desktop, HWND hwnd);

}  // namespace zr::tools::pictures

// Paints the whole simulated desktop with cairo: the desktop colour, every visible top-level
// window bottom to top (frame and caption, what it drew, its controls, the pages its browser
// controls show: the picture a real engine rendered, else the simulated engine's page as a
// readable layout), the taskbar with the programs' buttons and the clock, and a strip naming the
// moment.
#pragma once

#include <cairo.h>

#include <string>

#include "lib/ScenarioRunner.h"

namespace zr::tools::pictures {

// The size of the picture of the desktop: its virtual screen.
RECT PictureArea(sim::Desktop& desktop);

// Paints the look onto `cairo`, whose origin is the virtual screen's top-left corner.
void PaintDesktop(cairo_t* cairo, const ScreenLook& look);

}  // namespace zr::tools::pictures

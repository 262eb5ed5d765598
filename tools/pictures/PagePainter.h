// Paints a page's outline into a browser control's window: its title as a heading, then line
// by line its text, links and form fields as a reader would recognise them (not a browser's
// layout, but what the candidate saw and entered).
#pragma once

#include <cairo.h>

#include "lib/PageOutline.h"

namespace zr::tools::pictures {

// Fills `area` (in the current coordinates) with the page.
void PaintPage(cairo_t* cairo, const PageOutline& page, const RECT& area);

}  // namespace zr::tools::pictures

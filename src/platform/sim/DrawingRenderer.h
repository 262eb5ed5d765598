// Pictures of what windows show, rendered from their drawing records (for debugging and
// documents, and for copies out of a window's device context). Text is drawn "greeked": each
// character a block of the text colour in its cell (capitals and digits full height, small
// letters lower, blanks empty), so that layout, clipping and colour show without fonts. Edges
// take the system's three-dimensional colours.
#pragma once

#include <string>

#include "platform/User.h"
#include "platform/sim/Picture.h"

namespace zr::sim {

class Desktop;

// The window's client area with its visible children, on the window colour.
Picture RenderWindow(Desktop& desktop, HWND hwnd);
// The virtual screen: the visible top-level windows bottom to top, their frames in the face
// colour, on the desktop colour.
Picture RenderDesktop(Desktop& desktop);
// RenderWindow written as a binary PPM file.
bool WriteWindowPicture(Desktop& desktop, HWND hwnd, const std::string& path);

}  // namespace zr::sim

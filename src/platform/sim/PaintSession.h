// BeginPaint and EndPaint: a paint context for the window's update region, the background
// erased through WM_ERASEBKGND, the region validated; what the repaint covers is drawn anew.
#pragma once

#include "platform/Gdi.h"

namespace zr::sim {

class Desktop;

// Null when the window does not exist.
HDC BeginPainting(Desktop& desktop, HWND hwnd, PAINTSTRUCT& paint);
bool EndPainting(Desktop& desktop, HWND hwnd, HDC dc);

}  // namespace zr::sim

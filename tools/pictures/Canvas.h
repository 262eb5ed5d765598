// The few cairo steps every painter of the desktop's pictures shares: colours as Windows keeps
// them, rectangles, pictures, and text in the one font the pictures use (DejaVu Sans).
#pragma once

#include <cairo.h>

#include <string>

#include "platform/Types.h"

namespace zr::tools::pictures {

// A COLORREF (0x00BBGGRR) as the source colour.
void SetColour(cairo_t* cairo, COLORREF colour);
void FillRect(cairo_t* cairo, const RECT& rect, COLORREF colour);
// A one-pixel outline just inside the rectangle.
void OutlineRect(cairo_t* cairo, const RECT& rect, COLORREF colour);

// A PNG picture scaled to fill the rectangle; false (and nothing drawn) when the bytes are no
// PNG that cairo can read.
bool DrawPng(cairo_t* cairo, const std::string& png, const RECT& area);

enum class Weight { Normal, Bold };

// Text whose top-left corner is at x, y, `size` pixels high; squeezed sideways to `maxWidth`
// (when positive) instead of running past it. Returns the width drawn.
double DrawText(cairo_t* cairo, const std::string& text, double x, double y, double size,
                COLORREF colour, Weight weight = Weight::Normal, double maxWidth = 0);
double TextWidth(cairo_t* cairo, const std::string& text, double size,
                 Weight weight = Weight::Normal);

}  // namespace zr::tools::pictures

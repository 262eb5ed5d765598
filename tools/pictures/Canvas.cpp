#include "pictures/Canvas.h"

namespace zr::tools::pictures {
namespace {

constexpr double kChannel = 255.0;
constexpr double kAscent = 0.8;  // of the size, from the top of the line to the baseline

void SelectFont(cairo_t* cairo, double size, Weight weight) {
    cairo_select_font_face(
        cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
        weight == Weight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, size);
}

}  // namespace

void SetColour(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, static_cast<double>(colour & 0xFF) / kChannel,
                         static_cast<double>((colour >> 8) & 0xFF) / kChannel,
                         static_cast<double>((colour >> 16) & 0xFF) / kChannel);
}

void FillRect(cairo_t* cairo, const RECT& rect, COLORREF colour) {
    SetColour(cairo, colour);
    cairo_rectangle(cairo, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cairo);
}

void OutlineRect(cairo_t* cairo, const RECT& rect, COLORREF colour) {
    SetColour(cairo, colour);
    cairo_set_line_width(cairo, 1.0);
    cairo_rectangle(cairo, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1.0,
                    rect.bottom - rect.top - 1.0);
    cairo_stroke(cairo);
}

double TextWidth(cairo_t* cairo, const std::string& text, double size, Weight weight) {
    SelectFont(cairo, size, weight);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    return extents.x_advance;
}

double DrawText(cairo_t* cairo, const std::string& text, double x, double y, double size,
                COLORREF colour, Weight weight, double maxWidth) {
    if (text.empty()) {
        return 0;
    }
    const double width = TextWidth(cairo, text, size, weight);
    const double squeeze = maxWidth > 0 && width > maxWidth ? maxWidth / width : 1.0;
    cairo_save(cairo);
    cairo_translate(cairo, x, y + size * kAscent);
    cairo_scale(cairo, squeeze, 1.0);
    SetColour(cairo, colour);
    cairo_move_to(cairo, 0, 0);
    cairo_show_text(cairo, text.c_str());
    cairo_restore(cairo);
    return width * squeeze;
}

}  // namespace zr::tools::pictures

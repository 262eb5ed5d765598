/*
 * Thin helpers over cairo shared by the picture painters. SetColour turns a COLORREF into cairo's
 * source colour for FillRect, OutlineRect and DrawText. DrawText places text by its top-left
 * corner: it translates to a baseline at 0.8 of the size and scales horizontally when the text is
 * wider than allowed. DrawPng reads the PNG bytes through a stream callback and scales the picture
 * into the given rectangle.
 */
#include "pictures/Canvas.h"

#include <algorithm>
#include <cstring>

namespace zr::tools::pictures {
namespace {

constexpr double kChannel = 255.0;
// For size 13 the baseline lies 10.4 pixels below the text's top.
constexpr double kAscent = 0.8;  // of the size, from the top of the line to the baseline

void SelectFont(cairo_t* cairo, double size, Weight weight) {
    cairo_select_font_face(
        cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
        weight == Weight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, size);
}

// The bytes cairo reads a PNG from, read on from where it stopped.
struct PngReader {
    // Held by reference, so the string must outlive the read that uses it.
    const std::string& bytes;
    std::size_t offset = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // Cairo asks for an exact length; if fewer bytes remain, the read fails. The offset only moves
    // after this check, so it never passes the end.
    if (reader->bytes.size() - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool DrawPng(cairo_t* cairo, const std::string& png, const RECT& area) {
    PngReader reader{png};
    // On failure cairo returns an error surface, not null, so the size queries and the destroy
    // below still work on it.
    cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const bool readable =
        cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && width > 0 && height > 0;
    if (readable) {
        cairo_save(cairo);
        // The clip keeps a picture that does not scale evenly inside the area.
        cairo_rectangle(cairo, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cairo);
        cairo_translate(cairo, area.left, area.top);
        // For a 200 by 100 area and a 100 by 50 picture, both factors are 2. Differing ratios
        // stretch the picture.
        cairo_scale(cairo, static_cast<double>(area.right - area.left) / width,
                    static_cast<double>(area.bottom - area.top) / height);
        cairo_set_source_surface(cairo, picture, 0, 0);
        // Scaled smoothly: the picture is usually the rectangle's own size, or nearly.
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
        cairo_paint(cairo);
        cairo_restore(cairo);
    }
    // The surface is released whether or not it was drawn.
    cairo_surface_destroy(picture);
    return readable;
}

void SetColour(cairo_t* cairo, COLORREF colour) {
    // A COLORREF keeps red in its low byte, so 0x0000FF is pure red.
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
    // The half-pixel offset centres the one-pixel line on pixel centres, so it covers exactly the
    // rectangle's outermost pixels.
    cairo_rectangle(cairo, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1.0,
                    rect.bottom - rect.top - 1.0);
    cairo_stroke(cairo);
}

double TextWidth(cairo_t* cairo, const std::string& text, double size, Weight weight) {
    SelectFont(cairo, size, weight);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    // x_advance is how far the pen moves, including trailing spacing, not the ink's extent.
    return extents.x_advance;
}

double DrawText(cairo_t* cairo, const std::string& text, double x, double y, double size,
                COLORREF colour, Weight weight, double maxWidth) {
    if (text.empty()) {
        return 0;
    }
    const double width = TextWidth(cairo, text, size, weight);
    // For text 200 wide and maxWidth 150 the squeeze is 0.75 and 150 is returned. A zero maxWidth
    // never squeezes.
    const double squeeze = maxWidth > 0 && width > maxWidth ? maxWidth / width : 1.0;
    cairo_save(cairo);
    // Translating before scaling keeps x fixed and squeezes only sideways.
    cairo_translate(cairo, x, y + size * kAscent);
    cairo_scale(cairo, squeeze, 1.0);
    SetColour(cairo, colour);
    cairo_move_to(cairo, 0, 0);
    cairo_show_text(cairo, text.c_str());
    cairo_restore(cairo);
    return width * squeeze;
}

}  // namespace zr::tools::pictures

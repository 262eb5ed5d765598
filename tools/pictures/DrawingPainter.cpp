/*
 * Replays a window's recorded drawing operations onto cairo in recorded order, so later ones cover
 * earlier ones. PaintDrawings checks each record's kind and hands it to a helper. Fills, copied
 * bitmaps and images are drawn under the record's world transform inside a save/restore pair, and
 * edges are drawn at device bounds. Text is clipped, centred in its line's height and given a
 * width from the font's advance. Pixel records are converted from COLORREF into a temporary cairo
 * surface each time they are painted.
 */
#include "pictures/DrawingPainter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/Utf.h"
#include "pictures/Canvas.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/TextLayout.h"

namespace zr::tools::pictures {
namespace {

constexpr int kDarkShadow = 21;  // COLOR_3DDKSHADOW
constexpr int kLight = 22;       // COLOR_3DLIGHT
constexpr int kBoldWeight = 600;

// The drawing's world transform as cairo's matrix, on top of the window's origin.
void ApplyTransform(cairo_t* cairo, const sim::Drawing& drawing) {
    const XFORM& form = drawing.transform;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, form.eM11, form.eM12, form.eM21, form.eM22, form.eDx, form.eDy);
    cairo_transform(cairo, &matrix);
}

// The picture's pixels as a cairo image; transparent pixels stay transparent.
cairo_surface_t* SurfaceOf(const sim::Picture& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height());
    // cairo requires a flush before its pixel data is written directly and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF colour = picture.At(x, y);
            row[x] = colour == sim::Picture::kTransparent
                         ? 0
                         : 0xFF000000U | ((colour & 0xFF) << 16) | (colour & 0xFF00) |
                               ((colour >> 16) & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// An empty picture paints nothing. Our reference to the temporary surface is dropped right after
// cairo_paint; the source pattern keeps its own.
void PaintPicture(cairo_t* cairo, const sim::Picture& picture, double x, double y) {
    if (picture.empty()) {
        return;
    }
    cairo_surface_t* surface = SurfaceOf(picture);
    cairo_set_source_surface(cairo, surface, x, y);
    cairo_paint(cairo);
    cairo_surface_destroy(surface);
}

// Draws one-pixel strips just inside `rect` shrunk by `inset`: top and left in the first colour,
// then bottom and right in the second, so the second colour wins at the top-right and bottom-left
// corners. Example: {0,0,10,10} with inset 1 puts the top strip at y 1 and the bottom one at y 8.
void EdgeRing(cairo_t* cairo, RECT rect, int inset, UINT sides, COLORREF topLeft,
              COLORREF bottomRight) {
    rect = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    const auto line = [cairo](COLORREF colour, const RECT& strip) {
        FillRect(cairo, strip, colour);
    };
    if ((sides & BF_TOP) != 0) {
        line(topLeft, {rect.left, rect.top, rect.right, rect.top + 1});
    }
    if ((sides & BF_LEFT) != 0) {
        line(topLeft, {rect.left, rect.top, rect.left + 1, rect.bottom});
    }
    if ((sides & BF_BOTTOM) != 0) {
        line(bottomRight, {rect.left, rect.bottom - 1, rect.right, rect.bottom});
    }
    if ((sides & BF_RIGHT) != 0) {
        line(bottomRight, {rect.right - 1, rect.top, rect.right, rect.bottom});
    }
}

void PaintEdge(cairo_t* cairo, sim::Desktop& desktop, const sim::Drawing& drawing,
               const sim::EdgeDrawing& edge) {
    const sim::SystemMetrics& metrics = desktop.metrics();
    // Edges are placed on the device, where a turned rectangle is upright.
    const RECT& rect = drawing.deviceBounds;
    // The outer ring is at inset 0 and the inner ring one pixel in. When a ring has both its
    // raised and sunken bits set, raised is drawn and sunken is ignored.
    if ((edge.edge & BDR_RAISEDOUTER) != 0) {
        EdgeRing(cairo, rect, 0, edge.sides, metrics.Colour(kLight), metrics.Colour(kDarkShadow));
    } else if ((edge.edge & BDR_SUNKENOUTER) != 0) {
        EdgeRing(cairo, rect, 0, edge.sides, metrics.Colour(COLOR_BTNSHADOW),
                 metrics.Colour(COLOR_BTNHIGHLIGHT));
    }
    if ((edge.edge & BDR_RAISEDINNER) != 0) {
        EdgeRing(cairo, rect, 1, edge.sides, metrics.Colour(COLOR_BTNHIGHLIGHT),
                 metrics.Colour(COLOR_BTNSHADOW));
    } else if ((edge.edge & BDR_SUNKENINNER) != 0) {
        EdgeRing(cairo, rect, 1, edge.sides, metrics.Colour(kDarkShadow), metrics.Colour(kLight));
    }
}

void PaintText(cairo_t* cairo, const sim::Drawing& drawing, const sim::TextDrawing& text) {
    const sim::TextMetric metric = sim::MetricOf(text.font);
    // Weights of 600 and above are bold, so 600 and 700 are bold and 400 is not.
    const Weight weight = text.font.lfWeight >= kBoldWeight ? Weight::Bold : Weight::Normal;
    cairo_save(cairo);
    ApplyTransform(cairo, drawing);
    // The clip is built after the transform, so it is in the drawing's logical coordinates. min
    // and abs keep a rectangle with swapped corners from getting a negative size.
    if ((text.format & DT_NOCLIP) == 0) {
        const RECT& rect = text.rect;
        cairo_rectangle(cairo, std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                        std::abs(rect.right - rect.left), std::abs(rect.bottom - rect.top));
        cairo_clip(cairo);
    }
    for (const sim::TextLine& line : text.lines) {
        if (line.visibility == sim::LineVisibility::Hidden) {
            continue;
        }
        if (text.backgroundMode == OPAQUE) {
            FillRect(cairo, line.bounds, text.backgroundColour);
        }
        // The width the text may take is the font's advance per character, counting at least one
        // character: advance 7 and "Hello" give 35.
        const double room = static_cast<double>(metric.advance) *
                            static_cast<double>(std::max<std::size_t>(line.text.size(), 1));
        // Centres the character height in the line: line height 16 and character height 13 put the
        // text 1.5 below the line's top.
        const double top = line.bounds.top + (metric.lineHeight - metric.characterHeight) / 2.0;
        // The recorded text is single-byte Windows-1252, and cairo takes UTF-8.
        DrawText(cairo, engine::Windows1252ToUtf8(line.text), line.bounds.left, top,
                 metric.characterHeight, text.colour, weight, room);
    }
    cairo_restore(cairo);
}

}  // namespace

// Walks the window's list once; kinds that no branch knows are skipped. The result says a record
// exists, even if nothing in it could be painted.
bool PaintDrawings(cairo_t* cairo, sim::Desktop& desktop, HWND hwnd) {
    const std::vector<sim::Drawing>& drawings = desktop.drawings().Of(hwnd);
    for (const sim::Drawing& drawing : drawings) {
        if (const auto* fill = drawing.As<sim::FillDrawing>()) {
            // Each transformed drawing is wrapped in save/restore so the next one starts again
            // from the window's origin.
            cairo_save(cairo);
            ApplyTransform(cairo, drawing);
            FillRect(cairo, fill->rect, fill->colour);
            cairo_restore(cairo);
        } else if (const auto* copy = drawing.As<sim::BitmapDrawing>()) {
            cairo_save(cairo);
            ApplyTransform(cairo, drawing);
            PaintPicture(cairo, copy->pixels, copy->destination.left, copy->destination.top);
            cairo_restore(cairo);
        } else if (const auto* image = drawing.As<sim::ImageDrawing>()) {
            cairo_save(cairo);
            ApplyTransform(cairo, drawing);
            PaintPicture(cairo, image->pixels, image->at.x, image->at.y);
            cairo_restore(cairo);
        } else if (const auto* edge = drawing.As<sim::EdgeDrawing>()) {
            PaintEdge(cairo, desktop, drawing, *edge);
        } else if (const auto* text = drawing.As<sim::TextDrawing>()) {
            PaintText(cairo, drawing, *text);
        }
    }
    return !drawings.empty();
}

}  // namespace zr::tools::pictures

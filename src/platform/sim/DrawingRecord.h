// What was drawn on a window (or a memory bitmap): one entry per drawing call, with the state
// of the device context that shaped it, so that a test can ask what a window shows.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Gdi.h"
#include "platform/sim/Picture.h"

namespace zr::sim {

// How much of a line of text its rectangle lets show (DT_NOCLIP lets all of it show).
enum class LineVisibility { Whole, Clipped, Hidden };

struct TextLine {
    std::string text;
    RECT bounds;  // logical coordinates, before clipping
    LineVisibility visibility;
};

// DrawTextA.
struct TextDrawing {
    std::string text;  // as the program passed it
    RECT rect;
    UINT format;
    LOGFONTA font;
    COLORREF colour;
    COLORREF backgroundColour;
    int backgroundMode;
    std::vector<TextLine> lines;

    // The lines a reader sees, whole or cut by the rectangle.
    std::vector<std::string> VisibleLines() const;
};

// BitBlt.
struct BitmapDrawing {
    RECT destination;  // x, y, x + cx, y + cy
    POINT sourceOrigin;
    HBITMAP source;            // null when copied from a window
    std::uint32_t resourceId;  // of the source bitmap, 0 if none
    DWORD rop;
    Picture pixels;  // what was copied
};

// An image of an image list (the toolbar's buttons).
struct ImageDrawing {
    HIMAGELIST list;
    int index;
    POINT at;
    Picture pixels;  // transparent where the image is masked
};

// DrawEdge.
struct EdgeDrawing {
    RECT rect;
    UINT edge;   // BDR_* / EDGE_*
    UINT sides;  // BF_*
};

// FillRect, and the background a window erases.
struct FillDrawing {
    RECT rect;
    COLORREF colour;
};

struct Drawing {
    std::variant<BitmapDrawing, ImageDrawing, TextDrawing, EdgeDrawing, FillDrawing> what;
    int graphicsMode = GM_COMPATIBLE;
    XFORM transform{1, 0, 0, 1, 0, 0};  // the world transform in force
    RECT deviceBounds{};                // where it landed, in device (client) coordinates

    template <typename Kind>
    const Kind* As() const {
        return std::get_if<Kind>(&what);
    }
};

}  // namespace zr::sim

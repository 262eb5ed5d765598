// The drawing objects of the simulated desktop: bitmaps, fonts and brushes, as gdi32 keeps
// them behind their handles.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/Gdi.h"

namespace zr::sim {

// A bitmap's pixels in the layout Windows gives them. A device-independent section keeps the
// rows of the bitmap it was made from (bottom-up unless `topDown`, each row padded to four
// bytes) and its colour table; a device-dependent bitmap keeps top-down rows padded to two
// bytes, at the screen's 32 bits per pixel (the memory context's 1 x 1 default is monochrome).
struct BitmapObject {
    int width = 0;
    int height = 0;  // always positive; `topDown` says the row order
    int bitsPerPixel = 32;
    bool dibSection = false;
    bool topDown = false;
    int stride = 0;                     // bytes per row
    std::vector<COLORREF> colourTable;  // for 1, 4 and 8 bits per pixel
    std::vector<std::uint8_t> bits;     // never resized once made: bmBits points into it
    std::uint32_t resourceId = 0;       // the bitmap resource it came from, 0 if none
};

struct FontObject {
    LOGFONTA logFont{};
};

struct BrushObject {
    COLORREF colour = 0;
    bool hollow = false;  // NULL_BRUSH paints nothing
};

struct GdiObject {
    std::variant<BitmapObject, FontObject, BrushObject> value;
    bool stock = false;  // GetStockObject's: never deleted
    // How many device contexts have it selected (a bitmap: at most one).
    int selections = 0;

    BitmapObject* Bitmap() { return std::get_if<BitmapObject>(&value); }
    const BitmapObject* Bitmap() const { return std::get_if<BitmapObject>(&value); }
    const FontObject* Font() const { return std::get_if<FontObject>(&value); }
    const BrushObject* Brush() const { return std::get_if<BrushObject>(&value); }
};

}  // namespace zr::sim

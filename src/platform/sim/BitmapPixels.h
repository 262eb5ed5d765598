// Bitmap layouts: reading a packed device-independent bitmap (what a bitmap resource holds),
// converting to the screen's format, scaling, and reading and writing single pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sim/GdiObject.h"
#include "platform/sim/Picture.h"

namespace zr::sim {

// BITMAPINFOHEADER, colour table and rows (1, 4, 8, 24 or 32 bits per pixel, uncompressed):
// a device-independent section with the rows as they are. Nothing when the bytes do not hold
// a whole bitmap of that kind.
std::optional<BitmapObject> ReadPackedDib(std::span<const std::uint8_t> bytes);

// A device-dependent bitmap of the given depth (32, or 1 for monochrome), all black.
BitmapObject MakeDeviceBitmap(int width, int height, int bitsPerPixel);
// The same picture as a 32-bit device-dependent bitmap (what LoadBitmapA gives).
BitmapObject ToDeviceBitmap(const BitmapObject& source);
// The picture stretched to width x height (nearest pixel), in the source's own format.
BitmapObject ScaleBitmap(const BitmapObject& source, int width, int height);

// y counts from the top in both; a point outside reads black and is not written.
COLORREF PixelAt(const BitmapObject& bitmap, int x, int y);
void SetPixelAt(BitmapObject& bitmap, int x, int y, COLORREF colour);

// One pixel of a copy with raster operation `rop`: the plain copy, its inverse, the bitwise
// AND, OR and XOR with what is there, black and white; other operations copy.
COLORREF ApplyRasterOperation(DWORD rop, COLORREF source, COLORREF destination);

// The pixels of `area` (clipped to the bitmap) as a picture.
Picture ToPicture(const BitmapObject& bitmap, const RECT& area);

}  // namespace zr::sim

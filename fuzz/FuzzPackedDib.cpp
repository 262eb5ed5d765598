// The bitmap reader on any bytes: it takes a whole bitmap or nothing, and what it takes reads
// back pixel for pixel after conversion to the screen's format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sim/BitmapPixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bitmap = zr::sim::ReadPackedDib(std::span<const std::uint8_t>(data, size));
    if (!bitmap) {
        return 0;
    }
    const std::size_t rows = static_cast<std::size_t>(bitmap->height);
    if (bitmap->width <= 0 || bitmap->height <= 0 || bitmap->stride <= 0 ||
        bitmap->bits.size() != static_cast<std::size_t>(bitmap->stride) * rows ||
        bitmap->colourTable.size() > 256) {
        std::abort();
    }
    // Small pictures only: the check reads every pixel.
    if (static_cast<long long>(bitmap->width) * bitmap->height > 4096) {
        return 0;
    }
    const zr::sim::BitmapObject device = zr::sim::ToDeviceBitmap(*bitmap);
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            if (zr::sim::PixelAt(device, x, y) != zr::sim::PixelAt(*bitmap, x, y)) {
                std::abort();
            }
        }
    }
    return 0;
}

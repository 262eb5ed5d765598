// TEMPORARY, to be deleted when the simulated desktop's drawing (GDI objects) is merged: a weak
// stand-in so that the cover window's class can be registered before then. It hands out a
// distinct non-null handle per colour; the strong definition replaces it at link time.
#include "platform/Gdi.h"

namespace zr {

[[gnu::weak]] HBRUSH CreateSolidBrush(COLORREF color) {
    constexpr ULONG_PTR kPlaceholderBrushBase = 0x7B000000;
    return reinterpret_cast<HBRUSH>(kPlaceholderBrushBase + (color & 0xFFFFFF));
}

}  // namespace zr

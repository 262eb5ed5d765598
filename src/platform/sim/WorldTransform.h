// The world transform's arithmetic: logical to device coordinates and back (the mapping mode
// is always MM_TEXT, so the world transform is the whole of it).
#pragma once

#include "platform/Gdi.h"

namespace zr::sim {

bool IsIdentity(const XFORM& transform);
// Device coordinates of a logical point, rounded to the nearest pixel.
POINT ToDevice(const XFORM& transform, double x, double y);
// The inverse transform; false when the transform cannot be inverted.
bool Invert(const XFORM& transform, XFORM& inverse);
// The device rectangle that bounds a logical rectangle.
RECT DeviceBounds(const XFORM& transform, const RECT& logical);

}  // namespace zr::sim

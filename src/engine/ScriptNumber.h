// How a script's number reaches the host through the automation layer: the control hands a whole
// number that fits in 32 bits as an integer and any other number as a double.
#pragma once

#include "engine/Variant.h"

namespace zr::engine {

// A whole number in the 32-bit range (not negative zero) as an integer, any other as a double.
Variant VariantFromScriptNumber(double value);

// An integer of any automation width: as an integer when it fits in 32 bits, else as its
// decimal text (a double would lose digits).
Variant VariantFromInteger(long long value);

}  // namespace zr::engine

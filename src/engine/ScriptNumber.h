// How a script's number reaches the host through the automation layer: the control hands a whole
// number that fits in 32 bits as an integer and any other number as a double, which this engine
// interface carries as the text the script itself would write for it.
#pragma once

#include <string>

#include "engine/Variant.h"

namespace zr::engine {

// The number as a script writes it (ECMAScript's Number to String): "0.5", "1e+21", "-1e-7",
// "NaN", "Infinity"; negative zero is "0".
std::u16string ScriptNumberText(double value);

// A whole number in the 32-bit range (not negative zero) as an integer, any other as its text.
Variant VariantFromScriptNumber(double value);

// An integer of any automation width: as an integer when it fits in 32 bits, else as its text.
Variant VariantFromInteger(long long value);

}  // namespace zr::engine

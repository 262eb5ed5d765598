#include "engine/ScriptNumber.h"

#include <cmath>
#include <limits>
#include <string>

namespace zr::engine {

Variant VariantFromScriptNumber(double value) {
    if (std::isfinite(value) && std::trunc(value) == value &&
        value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max() && !(value == 0 && std::signbit(value))) {
        return Variant::Int32(static_cast<std::int32_t>(value));
    }
    return Variant::Double(value);
}

Variant VariantFromInteger(long long value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        return Variant::Int32(static_cast<std::int32_t>(value));
    }
    const std::string text = std::to_string(value);
    return Variant::String(std::u16string(text.begin(), text.end()));
}

}  // namespace zr::engine

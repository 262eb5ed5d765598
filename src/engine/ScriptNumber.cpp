#include "engine/ScriptNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace zr::engine {
namespace {

std::u16string Widen(std::string_view text) {
    return {text.begin(), text.end()};
}

// The shortest digits that read back as `value` (positive, finite) and the position of the
// decimal point after them: value = 0.digits * 10^point.
struct ShortestDigits {
    std::string digits;
    int point = 0;
};

ShortestDigits Shortest(double value) {
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t exponentAt = scientific.find('e');
    ShortestDigits result;
    for (const char c : scientific.substr(0, exponentAt)) {
        if (c != '.') {
            result.digits.push_back(c);
        }
    }
    while (result.digits.size() > 1 && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    result.point = std::atoi(std::string(scientific.substr(exponentAt + 1)).c_str()) + 1;
    return result;
}

}  // namespace

std::u16string ScriptNumberText(double value) {
    if (std::isnan(value)) {
        return u"NaN";
    }
    if (value == 0) {
        return u"0";
    }
    if (std::isinf(value)) {
        return value < 0 ? u"-Infinity" : u"Infinity";
    }
    std::string text = value < 0 ? "-" : "";
    const ShortestDigits shortest = Shortest(std::fabs(value));
    const std::string& digits = shortest.digits;
    const int k = static_cast<int>(digits.size());
    const int n = shortest.point;
    // Appended piece by piece: GCC 12 misreads "literal" + string at -O3 (-Wrestrict).
    if (k <= n && n <= 21) {
        text.append(digits).append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        text.append(digits, 0, static_cast<std::size_t>(n))
            .append(1, '.')
            .append(digits, static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        text.append("0.").append(static_cast<std::size_t>(-n), '0').append(digits);
    } else {
        const int exponent = n - 1;
        text.append(digits, 0, 1);
        if (k > 1) {
            text.append(1, '.').append(digits, 1);
        }
        text.append(exponent < 0 ? "e-" : "e+").append(std::to_string(std::abs(exponent)));
    }
    return Widen(text);
}

Variant VariantFromScriptNumber(double value) {
    if (std::isfinite(value) && std::trunc(value) == value &&
        value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max() && !(value == 0 && std::signbit(value))) {
        return Variant::Int32(static_cast<std::int32_t>(value));
    }
    return Variant::String(ScriptNumberText(value));
}

Variant VariantFromInteger(long long value) {
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()) {
        return Variant::Int32(static_cast<std::int32_t>(value));
    }
    return Variant::String(Widen(std::to_string(value)));
}

}  // namespace zr::engine

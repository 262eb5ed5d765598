#include "bridge/OptionNumbers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace zr {
namespace {

constexpr int kPercent = 100;
constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kGreatest = std::numeric_limits<std::int32_t>::max();

long Held(std::int64_t value) {
    return static_cast<long>(std::clamp(value, kLeast, kGreatest));
}

}  // namespace

long LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Past the range the digits no longer matter: the result is held at its end.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kGreatest + 1);
    }
    return Held(negative ? -magnitude : magnitude);
}

long PercentOf(long number, int whole) {
    return Held(static_cast<std::int64_t>(number) * (whole / kPercent));
}

}  // namespace zr

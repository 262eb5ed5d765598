#include "common/TimeFormat.h"

#include "platform/Runtime.h"

namespace zr {
namespace {

constexpr std::size_t kTimeTextSize = 128;

std::string Format(const std::tm* time, const char* format) {
    if (time == nullptr) {
        return {};
    }
    char text[kTimeTextSize];
    const std::size_t length = zr::strftime(text, sizeof text, format, time);
    return std::string(text, length);
}

}  // namespace

std::string FormatUtcTime(const char* format) {
    const std::int64_t now = _time64(nullptr);
    return Format(_gmtime64(&now), format);
}

std::string FormatLocalTime(std::int64_t time, const char* format) {
    return Format(_localtime64(&time), format);
}

}  // namespace zr

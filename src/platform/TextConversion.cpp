// The whole-string conversions of Text.h, written once over the two seam calls, so that both
// platform implementations convert the same way (the size query first, then the text).
#include <climits>
#include <stdexcept>

#include "platform/Text.h"

namespace zr {
namespace {

// The seam's calls count in int; longer text cannot be passed in one call.
int CheckedLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long for the code-page conversion");
    }
    return static_cast<int>(length);
}

}  // namespace

std::u16string AnsiToWide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = CheckedLength(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return {};
    }
    std::u16string wide(static_cast<std::size_t>(wideLength), u'\0');
    const int written =
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength);
    wide.resize(static_cast<std::size_t>(written > 0 ? written : 0));
    return wide;
}

std::string WideToAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const int wideLength = CheckedLength(text.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, narrow.data(),
                                            length, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(written > 0 ? written : 0));
    return narrow;
}

}  // namespace zr

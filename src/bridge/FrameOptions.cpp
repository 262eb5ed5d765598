#include "bridge/FrameOptions.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "app/KeyValuePairs.h"
#include "bridge/OptionNumbers.h"
#include "common/TextCase.h"

namespace zr {
namespace {

constexpr std::array<std::pair<std::string_view, FramePosition>, 4> kPositions = {{
    {"top", FramePosition::Top},
    {"right", FramePosition::Right},
    {"bottom", FramePosition::Bottom},
    {"left", FramePosition::Left},
}};

// The value of `key` when the text gave one that is not empty.
const std::string* ValueOf(const std::map<std::string, std::string>& pairs, const char* key) {
    const auto found = pairs.find(key);
    return found != pairs.end() && !found->second.empty() ? &found->second : nullptr;
}

// atol's reading, then a share of `whole` when the value holds a "%" anywhere.
long Measure(const std::string& value, int whole) {
    const long number = LeadingNumber(value);
    return value.find('%') != std::string::npos ? PercentOf(number, whole) : number;
}

FramePosition PositionNamed(std::string_view word) {
    for (const auto& [name, position] : kPositions) {
        if (CompareIgnoringCase(word, name) == 0) {
            return position;
        }
    }
    return FramePosition::Top;
}

}  // namespace

FrameOptions DefaultFrameOptions(const ScreenSize& screen) {
    FrameOptions options;
    options.width = static_cast<long>(screen.width) * 5 / 12;
    options.height = static_cast<long>(screen.height) * 7 / 12;
    return options;
}

FrameOptions ParseFrameOptions(std::string_view source, const FrameOptions& defaults,
                               const ScreenSize& screen) {
    FrameOptions options = defaults;
    std::string text(source);
    std::replace(text.begin(), text.end(), ',', ' ');
    std::replace(text.begin(), text.end(), '\'', '"');
    std::map<std::string, std::string> pairs;
    ParseKeyValuePairs(pairs, text, ' ');
    if (const std::string* width = ValueOf(pairs, "width")) {
        options.width = Measure(*width, screen.width);
    }
    if (const std::string* height = ValueOf(pairs, "height")) {
        options.height = Measure(*height, screen.height);
    }
    if (const std::string* title = ValueOf(pairs, "title")) {
        options.title = *title;
    }
    if (const std::string* href = ValueOf(pairs, "href")) {
        options.href = *href;
    }
    if (const std::string* position = ValueOf(pairs, "position")) {
        options.position = PositionNamed(*position);
    }
    return options;
}

}  // namespace zr

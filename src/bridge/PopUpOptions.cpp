#include "bridge/PopUpOptions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bridge/OptionNumbers.h"

namespace zr {
namespace {

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The runtime's _strnicmp(text, keyword, count) == 0, where `text` ends at its end as a
// zero-terminated text would.
bool SameLeadingLetters(std::string_view text, const char* keyword, std::size_t count) {
    const std::size_t keywordLength = std::strlen(keyword);
    for (std::size_t i = 0; i < count; ++i) {
        const char a = i < text.size() ? text[i] : '\0';
        const char b = i < keywordLength ? keyword[i] : '\0';
        if (std::tolower(static_cast<unsigned char>(a)) !=
            std::tolower(static_cast<unsigned char>(b))) {
            return false;
        }
        if (a == '\0') {
            return true;
        }
    }
    return true;
}

bool MatchesKeyword(std::string_view key, const char* keyword) {
    return SameLeadingLetters(key, keyword, std::strlen(keyword));
}

// atol's reading, then a share of `whole` when the value ends in "%".
long Measure(const std::string& value, int whole) {
    const long number = LeadingNumber(value);
    return !value.empty() && value.back() == '%' ? PercentOf(number, whole) : number;
}

void ApplyResizable(const std::string& value, bool& resizable) {
    if (SameLeadingLetters(value, "true", 4) || SameLeadingLetters(value, "yes", 3)) {
        resizable = true;
    } else if (SameLeadingLetters(value, "false", 4) || SameLeadingLetters(value, "no", 4)) {
        resizable = false;
    }
}

void Apply(std::string_view key, const std::string& value, const ScreenSize& screen,
           PopUpOptions& options) {
    if (MatchesKeyword(key, "href")) {
        options.href = value;
    } else if (MatchesKeyword(key, "left")) {
        options.left = Measure(value, screen.width);
    } else if (MatchesKeyword(key, "top")) {
        options.top = Measure(value, screen.height);
    } else if (MatchesKeyword(key, "width")) {
        options.width = Measure(value, screen.width);
    } else if (MatchesKeyword(key, "height")) {
        options.height = Measure(value, screen.height);
    } else if (MatchesKeyword(key, "resizable")) {
        ApplyResizable(value, options.resizable);
    }
}

}  // namespace

PopUpOptions DefaultPopUpOptions(const ScreenSize& screen) {
    PopUpOptions options;
    options.left = screen.width / 12;
    options.top = screen.height / 12;
    options.width = static_cast<long>(screen.width) * 5 / 12;
    options.height = static_cast<long>(screen.height) * 7 / 12;
    return options;
}

PopUpOptions ParsePopUpOptions(std::string_view source, const PopUpOptions& defaults,
                               const ScreenSize& screen) {
    PopUpOptions options = defaults;
    // Commas separate pairs like blanks do, inside quoted values too.
    std::string text(source);
    std::replace(text.begin(), text.end(), ',', ' ');
    const std::size_t end = text.size();
    std::size_t position = 0;
    while (true) {
        while (position < end && IsSpace(text[position])) {
            ++position;
        }
        if (position >= end) {
            break;
        }
        const std::size_t keyStart = position;
        const std::size_t equals = text.find('=', keyStart);
        if (equals == std::string::npos) {
            break;
        }
        std::size_t valueStart = equals + 1;
        while (valueStart < end && IsSpace(text[valueStart])) {
            ++valueStart;
        }
        if (valueStart >= end) {
            break;
        }
        char delimiter = ' ';
        if (text[valueStart] == '\'' || text[valueStart] == '"') {
            delimiter = text[valueStart];
            ++valueStart;
        }
        std::size_t valueEnd = text.find(delimiter, valueStart);
        if (valueEnd == std::string::npos) {
            valueEnd = end;
        }
        Apply(std::string_view(text).substr(keyStart),
              text.substr(valueStart, valueEnd - valueStart), screen, options);
        if (valueEnd + 1 >= end) {
            break;
        }
        position = valueEnd + 1;
    }
    return options;
}

}  // namespace zr

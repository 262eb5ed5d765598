#include "platform/sim/TextLayout.h"

#include <algorithm>

namespace zr::sim {
namespace {

constexpr int kDefaultCharacterHeight = 12;
constexpr int kBoldWeight = 600;
constexpr std::size_t kTabStop = 8;

std::string ExpandTabs(std::string_view text) {
    std::string expanded;
    std::size_t column = 0;
    for (const char character : text) {
        if (character == '\t') {
            const std::size_t blanks = kTabStop - column % kTabStop;
            expanded.append(blanks, ' ');
            column += blanks;
        } else {
            expanded.push_back(character);
            column = (character == '\n' || character == '\r') ? 0 : column + 1;
        }
    }
    return expanded;
}

// Paragraphs between hard breaks; one paragraph (breaks shown as blanks) for a single line.
std::vector<std::string> Paragraphs(std::string_view text, bool singleLine) {
    std::vector<std::string> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        if (character != '\r' && character != '\n') {
            paragraphs.back().push_back(character);
        } else if (singleLine) {
            paragraphs.back().push_back(' ');
        } else {
            if (character == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            paragraphs.emplace_back();
        }
    }
    return paragraphs;
}

std::string_view TrimBlanks(std::string_view text, bool leading) {
    if (leading) {
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view{} : text.substr(first);
    }
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Splits one paragraph into lines of at most `fit` characters.
void BreakWords(std::string_view paragraph, std::size_t fit, std::vector<std::string>& lines) {
    std::string_view rest = paragraph;
    do {
        if (rest.size() <= fit) {
            lines.emplace_back(TrimBlanks(rest, false));
            return;
        }
        std::size_t cut = rest.find_last_of(' ', fit);
        std::string_view line;
        if (cut == std::string_view::npos || TrimBlanks(rest.substr(0, cut), false).empty()) {
            cut = fit;  // one word wider than the line
            line = rest.substr(0, cut);
        } else {
            line = TrimBlanks(rest.substr(0, cut), false);
        }
        lines.emplace_back(line);
        rest = TrimBlanks(rest.substr(cut), true);
    } while (!rest.empty());
}

}  // namespace

TextMetric MetricOf(const LOGFONTA& font) {
    TextMetric metric{};
    if (font.lfHeight < 0) {
        metric.characterHeight = -font.lfHeight;
        metric.lineHeight = metric.characterHeight + metric.characterHeight / 5;
    } else if (font.lfHeight > 0) {
        metric.lineHeight = font.lfHeight;
        metric.characterHeight = font.lfHeight - font.lfHeight / 6;
    } else {
        metric.characterHeight = kDefaultCharacterHeight;
        metric.lineHeight = metric.characterHeight + metric.characterHeight / 5;
    }
    metric.advance = font.lfWidth > 0 ? font.lfWidth : (metric.characterHeight + 1) / 2;
    if (font.lfWidth <= 0 && font.lfWeight >= kBoldWeight) {
        ++metric.advance;
    }
    metric.advance = std::max(metric.advance, 1);
    return metric;
}

SIZE TextExtent(std::string_view text, const TextMetric& metric) {
    return {static_cast<LONG>(text.size()) * metric.advance, metric.lineHeight};
}

std::string WithoutPrefixes(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            shown.push_back(text[i]);
        } else if (i + 1 < text.size()) {
            shown.push_back(text[++i]);  // "&&" shows one &, "&x" shows x
        }
    }
    return shown;
}

TextLayout LayOutText(std::string_view text, const RECT& rect, UINT format,
                      const TextMetric& metric) {
    std::string prepared(text);
    if (!(format & DT_NOPREFIX)) {
        prepared = WithoutPrefixes(prepared);
    }
    if (format & DT_EXPANDTABS) {
        prepared = ExpandTabs(prepared);
    }
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int rectWidth = rect.right - rect.left;
    const std::size_t fit = static_cast<std::size_t>(std::max(rectWidth / metric.advance, 1));

    std::vector<std::string> texts;
    for (const std::string& paragraph : Paragraphs(prepared, singleLine)) {
        if ((format & DT_WORDBREAK) && !singleLine) {
            BreakWords(paragraph, fit, texts);
        } else {
            texts.push_back(paragraph);
        }
    }

    TextLayout layout;
    layout.height = static_cast<int>(texts.size()) * metric.lineHeight;
    int top = rect.top;
    if (singleLine && (format & DT_VCENTER)) {
        top = rect.top + (rect.bottom - rect.top - metric.lineHeight) / 2;
    } else if (singleLine && (format & DT_BOTTOM)) {
        top = rect.bottom - metric.lineHeight;
    }
    for (std::string& line : texts) {
        const int width = TextExtent(line, metric).cx;
        int left = rect.left;
        if (format & DT_CENTER) {
            left = rect.left + (rectWidth - width) / 2;
        } else if (format & DT_RIGHT) {
            left = rect.right - width;
        }
        layout.width = std::max(layout.width, width);
        layout.lines.push_back(
            {std::move(line), {left, top, left + width, top + metric.lineHeight}});
        top += metric.lineHeight;
    }
    return layout;
}

}  // namespace zr::sim

/*
 * Converts between header text and header lists by plain string scanning, comparing names without
 * regard to ASCII case. ParseHeaderLines produces the list that MergeHeaders combines with a
 * request's own headers. ReportedHeaderText picks the single line that a posting navigation
 * reports.
 */
#include "engine/chromium/HeaderLines.h"

#include <algorithm>

namespace zr::engine::chromium {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    // Lengths must be equal and only A to Z are folded, so "content-type" matches "Content-Type".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

bool HasName(const HeaderList& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& header) { return SameName(header.first, name); });
}

}  // namespace

HeaderList ParseHeaderLines(std::string_view text) {
    HeaderList headers;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Splitting on LF alone still handles CRLF text, because TrimBlanks removes the trailing
        // CR from each part.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        // The first colon splits, so "Host: a:80" gives the value "a:80"; a line with an empty
        // name is skipped, and repeated names are all kept.
        const std::string_view name = TrimBlanks(line.substr(0, colon));
        if (!name.empty()) {
            headers.emplace_back(std::string(name),
                                 std::string(TrimBlanks(line.substr(colon + 1))));
        }
    }
    return headers;
}

HeaderList MergeHeaders(const HeaderList& original, const HeaderList& added) {
    HeaderList merged;
    for (const auto& header : original) {
        if (!HasName(added, header.first)) {
            merged.push_back(header);
        }
    }
    HeaderList taken;
    // With added Content-Type: multipart/form-data followed by Content-Type:
    // application/x-www-form-urlencoded, only the multipart line is taken, and it goes after the
    // original headers the host did not name.
    for (const auto& header : added) {
        if (!HasName(taken, header.first)) {
            taken.push_back(header);
        }
    }
    merged.insert(merged.end(), taken.begin(), taken.end());
    return merged;
}

std::string ReportedHeaderText(const HeaderList& headers, bool posts) {
    if (!posts) {
        return "";
    }
    for (const auto& [name, value] : headers) {
        if (SameName(name, "Content-Type")) {
            return "Content-Type: " + value + "\r\n";
        }
    }
    return "";
}

}  // namespace zr::engine::chromium

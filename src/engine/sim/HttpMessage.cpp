#include "engine/sim/HttpMessage.h"

#include <cctype>

namespace zr::engine::sim {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<HttpHeader> ParseHeaderText(std::string_view text) {
    std::vector<HttpHeader> headers;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        std::string_view name = Trim(line.substr(0, colon));
        if (name.empty()) {
            continue;
        }
        headers.push_back({std::string(name), std::string(Trim(line.substr(colon + 1)))});
    }
    return headers;
}

std::optional<std::string> FindHeader(const std::vector<HttpHeader>& headers,
                                      std::string_view name) {
    for (const HttpHeader& header : headers) {
        if (SameIgnoringCase(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

void RemoveHeader(std::vector<HttpHeader>& headers, std::string_view name) {
    std::erase_if(headers,
                  [name](const HttpHeader& header) { return SameIgnoringCase(header.name, name); });
}

std::string CharsetOf(std::string_view contentType) {
    std::string lower(contentType);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos) {
        return "";
    }
    std::string value = lower.substr(at + 8);
    const std::size_t end = value.find_first_of("; \t");
    if (end != std::string::npos) {
        value.resize(end);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace zr::engine::sim

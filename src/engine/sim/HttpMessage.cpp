#include "engine/sim/HttpMessage.h"

#include "engine/sim/AsciiText.h"

namespace zr::engine::sim {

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
        std::string_view name = TrimBlanks(line.substr(0, colon));
        if (name.empty()) {
            continue;
        }
        headers.push_back({std::string(name), std::string(TrimBlanks(line.substr(colon + 1)))});
    }
    return headers;
}

std::optional<std::string> FindHeader(const std::vector<HttpHeader>& headers,
                                      std::string_view name) {
    for (const HttpHeader& header : headers) {
        if (EqualsIgnoringAsciiCase(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

void RemoveHeader(std::vector<HttpHeader>& headers, std::string_view name) {
    std::erase_if(headers, [name](const HttpHeader& header) {
        return EqualsIgnoringAsciiCase(header.name, name);
    });
}

std::string CharsetOf(std::string_view contentType) {
    const std::string lower = AsciiLower(contentType);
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

#include "engine/sim/ErrorPage.h"

#include <cstdio>
#include <cstdlib>

#include "engine/sim/Url.h"

namespace zr::engine::sim {
namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string ErrorPageUrl(std::string_view failedUrl, LONG statusCode) {
    return "res://zrsim.dll/neterror.htm?" + std::to_string(statusCode) + "#" +
           std::string(failedUrl);
}

std::string ErrorPageHtml(std::string_view failedUrl, LONG statusCode) {
    char status[64];
    if (static_cast<std::uint32_t>(statusCode) >= 0x80000000u) {
        std::snprintf(status, sizeof status, "error 0x%08X", static_cast<unsigned>(statusCode));
    } else {
        std::snprintf(status, sizeof status, "HTTP %d", static_cast<int>(statusCode));
    }
    return "<html><head><title>This page cannot be shown</title></head><body>"
           "<h1>This page cannot be shown</h1><p id=\"address\">" +
           Escaped(failedUrl) + "</p><p id=\"status\">" + status + "</p></body></html>";
}

std::string EnginePageHtml(const Url& url) {
    const LONG status = static_cast<LONG>(std::strtol(url.query().c_str(), nullptr, 10));
    return ErrorPageHtml(url.fragment(), status);
}

}  // namespace zr::engine::sim

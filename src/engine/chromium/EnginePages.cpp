#include "engine/chromium/EnginePages.h"

#include <algorithm>
#include <cstdio>

namespace zr::engine::chromium {
namespace {

// A name that resolves nowhere: the request is answered by the engine or not at all.
constexpr std::string_view kErrorPagePrefix = "http://zeruru.invalid/neterror.htm?";

}  // namespace

std::string ErrorPageAddress(LONG code, const std::string& url) {
    char status[16];
    std::snprintf(status, sizeof status, "%ld", static_cast<long>(code));
    return std::string(kErrorPagePrefix) + status + "#" + url;
}

bool IsErrorPageAddress(std::string_view url) {
    return url.starts_with(kErrorPagePrefix);
}

std::string ErrorPageHtml(std::string_view address) {
    std::string_view status = address.substr(std::min(address.size(), kErrorPagePrefix.size()));
    status = status.substr(0, status.find('#'));
    // Only the digits (and the sign) the engine wrote: the address is shown in a page.
    std::string digits;
    for (const char c : status) {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        }
    }
    return "<html><head><title>Navigation cancelled</title></head><body><h1>The page cannot be "
           "shown</h1><p>Status " +
           digits + "</p></body></html>";
}

}  // namespace zr::engine::chromium

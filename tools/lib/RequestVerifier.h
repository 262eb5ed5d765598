// The server's check of a request from the browser: the five extra headers, the security code
// recomputed in whichever form it came, and the request time's shape and age.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::tools {

// Header names as sent, looked up without regard to letter case.
struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

struct HeaderBlock {
    HeaderMap headers;  // the first value of each name
    // Every Content-Type value in order: a multipart post carries its own type besides the
    // browser's form line, so that name may come more than once.
    std::vector<std::string> contentTypes;
    std::optional<std::string> duplicate;  // the first name that came twice, if any
};

// "Name: value" lines ending in CR LF or LF; the value is trimmed. Lines without a colon (a
// request line, blank lines) are passed over.
HeaderBlock ParseHeaderBlock(std::string_view text);

struct VerifyOptions {
    std::int64_t now = 0;   // seconds since 1970, UTC
    int maxAgeMinutes = 5;  // how far the request time may lie from now, either way
};

// The headers only the launch's server may receive (engine version, request time, security
// code): the other two are ordinary ones every server sees.
bool CarriesExamOnlyHeader(const HeaderBlock& block);

// Empty when the request passes; otherwise the first reason it fails.
std::optional<std::string> VerifyRequest(std::string_view url, const HeaderBlock& block,
                                         const VerifyOptions& options);

}  // namespace zr::tools

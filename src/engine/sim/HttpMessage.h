// A page request as the engine sends it and the answer it gets, whichever way the page comes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace zr::engine::sim {

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;  // in the order they go on the wire
    std::string body;                 // the exact bytes; empty for a GET
};

struct HttpResponse {
    int status = 0;           // the HTTP status; 0 when no answer came
    LONG transportError = 0;  // an INET_E_ code when no answer came
    std::vector<HttpHeader> headers;
    std::string body;
    std::string finalUrl;  // the address after redirections
};

// The host's header text ("Name: value\r\n" lines) as header fields. Lines without a colon or
// with an empty name are dropped; the value loses its surrounding blanks.
std::vector<HttpHeader> ParseHeaderText(std::string_view text);

// The first header of that name (compared ignoring case), if any.
std::optional<std::string> FindHeader(const std::vector<HttpHeader>& headers,
                                      std::string_view name);

// Removes every header of that name (compared ignoring case).
void RemoveHeader(std::vector<HttpHeader>& headers, std::string_view name);

// The "charset" parameter of a Content-Type value, lower case ("" when none).
std::string CharsetOf(std::string_view contentType);

}  // namespace zr::engine::sim

// The extra request headers of a navigation to the launch's server: User-Agent suffix, engine
// version, request time, form content type and security code, each appended only when the
// incoming header text does not carry it already.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace zr {

// What the headers are made from; the application object and the main view hold these values.
struct RequestHeaderContext {
    std::string launchHost;        // only URLs on this server get headers
    bool fromLaunchFile = false;   // chooses the User-Agent suffix's form
    std::string engineVersion;     // the engine's version ("11.0")
    std::string fileVersion;       // the program's own "%d.%d.%d.%d"
    std::string defaultUserAgent;  // the engine's own user agent
    DWORD securityCodeMode = 0;    // nonzero: the keyed code; zero: the salted digest
    std::string hmacKey;
};

// The "User-Agent: " value: "<1001><version>; MSIE <engine>" for a launch file, else
// "<1003><version> <default user agent>", or "<1003><version>" when the engine has none.
std::string UserAgentSuffix(const RequestHeaderContext& context);

// The current UTC time as "%d:%m:%Y:%H:%M"; empty when the clock cannot be converted.
std::string CurrentRequestTime();

struct RequestHeaderResult {
    bool appended = false;
    // Why the security code was left out (the keyed computation failed); empty otherwise.
    std::string securityCodeFailure;
};

// Appends the missing lines to `headers` for a navigation to `url`. Nothing is appended for a
// URL on another server, or for one that does not split. A keyed code that cannot be computed
// leaves its line out: a request without a code is refused by the server, while a wrong one could
// not be told from tampering.
RequestHeaderResult AppendRequestHeaders(std::string& headers, std::string_view url,
                                         const RequestHeaderContext& context,
                                         std::string_view requestTime);

}  // namespace zr

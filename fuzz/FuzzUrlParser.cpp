// The URL splitter on any text, with the promises its rules make about what it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/UrlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    zr::DWORD serviceType = 0;
    std::string server;
    std::string object;
    zr::INTERNET_PORT port = 0;
    if (!zr::AfxParseURL(url, serviceType, server, object, port)) {
        if (!server.empty() || !object.empty() || port != 0) {
            std::abort();
        }
        return 0;
    }
    const bool network = serviceType == zr::AFX_INET_SERVICE_HTTP ||
                         serviceType == zr::AFX_INET_SERVICE_HTTPS ||
                         serviceType == zr::AFX_INET_SERVICE_FTP;
    if (network && (server.empty() || port == 0 || object.empty() ||
                    server.find_first_of("/\\?#@") != std::string::npos)) {
        std::abort();
    }
    return 0;
}

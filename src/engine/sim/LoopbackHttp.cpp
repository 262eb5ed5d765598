#include "engine/sim/LoopbackHttp.h"

#include <httplib.h>

#include "engine/WebBrowserEvents.h"
#include "engine/sim/Url.h"

namespace zr::engine::sim {
namespace {

constexpr time_t kConnectSeconds = 2;
constexpr time_t kTransferSeconds = 10;

LONG TransportErrorFor(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::BindIPAddress:
            return INET_E_RESOURCE_NOT_FOUND;
        case httplib::Error::Read:
        case httplib::Error::Write:
            return INET_E_CONNECTION_TIMEOUT;
        default:
            return INET_E_CANNOT_CONNECT;
    }
}

// The request target as the document's address has it: the server computes the security code
// over the address the browser navigated to, so "+", ";", "," and "'" and every escape go out
// unchanged. Only the bytes that cannot stand in a request line (controls, blanks and bytes
// above 127) are written as %XX escapes, as the operating system's engine sends them.
std::string RequestTarget(const Url& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string target;
    for (const char c : url.pathAndQuery()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            target += '%';
            target += kHex[byte >> 4];
            target += kHex[byte & 0x0F];
        } else {
            target += c;
        }
    }
    return target;
}

}  // namespace

HttpResponse SendOverLoopback(const HttpRequest& request, const Url& url) {
    std::string host = url.host();
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    httplib::Client client(host, url.port());
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kTransferSeconds, 0);
    client.set_write_timeout(kTransferSeconds, 0);
    client.set_keep_alive(false);
    client.set_url_encode(false);

    httplib::Request wire;
    wire.method = request.method;
    wire.path = RequestTarget(url);
    for (const HttpHeader& header : request.headers) {
        wire.headers.emplace(header.name, header.value);
    }
    wire.body = request.body;

    httplib::Response answer;
    httplib::Error error = httplib::Error::Success;
    HttpResponse response;
    response.finalUrl = request.url;
    if (!client.send(wire, answer, error)) {
        response.transportError = TransportErrorFor(error);
        return response;
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) {
        response.headers.push_back({name, value});
    }
    response.body = std::move(answer.body);
    return response;
}

}  // namespace zr::engine::sim

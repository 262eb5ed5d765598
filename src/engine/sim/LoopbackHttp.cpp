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

    httplib::Request wire;
    wire.method = request.method;
    wire.path = url.pathAndQuery();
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

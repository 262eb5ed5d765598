#include "engine/sim/PageSource.h"

#include "engine/WebBrowserEvents.h"
#include "engine/sim/LoopbackHttp.h"
#include "engine/sim/SiteMap.h"
#include "engine/sim/Url.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {
namespace {

constexpr int kMaxRedirections = 10;

bool IsRedirection(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpResponse PageSource::Fetch(HttpRequest request) {
    HttpResponse response;
    for (int hop = 0; hop <= kMaxRedirections; ++hop) {
        auto url = Url::Parse(request.url);
        response = HttpResponse{};
        response.finalUrl = request.url;
        if (!url) {
            response.transportError = INET_E_INVALID_URL;
            return response;
        }
        if (!FindHeader(request.headers, "User-Agent")) {
            request.headers.push_back({"User-Agent", m_userAgent});
        }
        if (request.method == "POST" && !FindHeader(request.headers, "Content-Type")) {
            request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        }
        if (auto answer = m_siteMap.Answer(request)) {
            response = std::move(*answer);
        } else if (!url->IsHttp()) {
            response.transportError = INET_E_UNKNOWN_PROTOCOL;
        } else if (m_loopbackHttp && url->scheme() == "http" && url->IsLoopback()) {
            response = SendOverLoopback(request, *url);
        } else {
            response.transportError = INET_E_RESOURCE_NOT_FOUND;
        }
        auto location = FindHeader(response.headers, "Location");
        if (!IsRedirection(response.status) || !location) {
            return response;
        }
        auto next = url->Resolve(*location);
        if (!next) {
            return response;
        }
        request.url = next->ToString();
        if (response.status == 303 || (request.method == "POST" && response.status <= 302)) {
            request.method = "GET";
            request.body.clear();
            RemoveHeader(request.headers, "Content-Type");
            RemoveHeader(request.headers, "Content-Length");
        }
    }
    return response;
}

std::string ResponseText(const HttpResponse& response) {
    const std::string charset =
        CharsetOf(FindHeader(response.headers, "Content-Type").value_or(""));
    if (charset == "windows-1252" || charset == "iso-8859-1" || charset == "latin1" ||
        charset == "us-ascii") {
        return Windows1252ToUtf8(response.body);
    }
    return response.body;
}

}  // namespace zr::engine::sim

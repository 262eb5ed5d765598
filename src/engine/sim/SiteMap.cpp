#include "engine/sim/SiteMap.h"

#include <algorithm>

#include "engine/sim/Url.h"

namespace zr::engine::sim {
namespace {

std::string Origin(const Url& url) {
    return url.scheme() + "://" + url.authority();
}

}  // namespace

void SiteMap::Add(const std::string& url, SitePage page) {
    auto parsed = Url::Parse(url);
    const std::string key = parsed ? parsed->WithoutFragment() : url;
    if (!FindHeader(page.headers, "Content-Type")) {
        page.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    }
    m_pages[key] = std::move(page);
    if (parsed && parsed->hasAuthority()) {
        const std::string origin = Origin(*parsed);
        if (std::find(m_hosts.begin(), m_hosts.end(), origin) == m_hosts.end()) {
            m_hosts.push_back(origin);
        }
    }
}

void SiteMap::AddHtml(const std::string& url, std::string html) {
    Add(url, SitePage{200, {}, std::move(html)});
}

std::optional<HttpResponse> SiteMap::Answer(const HttpRequest& request) {
    auto url = Url::Parse(request.url);
    if (!url) {
        return std::nullopt;
    }
    const std::string address = url->WithoutFragment();
    auto found = m_pages.find(address);
    if (found == m_pages.end() && url->hasQuery()) {
        found = m_pages.find(address.substr(0, address.find('?')));
    }
    const bool knownHost = url->hasAuthority() &&
                           std::find(m_hosts.begin(), m_hosts.end(), Origin(*url)) != m_hosts.end();
    if (found == m_pages.end() && !knownHost) {
        return std::nullopt;
    }
    m_requests.push_back(request);
    HttpResponse response;
    response.finalUrl = request.url;
    if (found == m_pages.end()) {
        response.status = 404;
        response.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
        response.body = "<html><body><h1>Not Found</h1></body></html>";
        return response;
    }
    response.status = found->second.status;
    response.headers = found->second.headers;
    response.body = found->second.body;
    return response;
}

}  // namespace zr::engine::sim

// Pages held in memory, by address: what a test or a scenario serves without a server. Every
// request it answers is kept, so a test can see what the browser sent.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/sim/HttpMessage.h"

namespace zr::engine::sim {

struct SitePage {
    int status = 200;
    std::vector<HttpHeader> headers;  // Content-Type defaults to text/html
    std::string body;
};

class SiteMap {
public:
    void Add(const std::string& url, SitePage page);
    void AddHtml(const std::string& url, std::string html);

    // The answer for the request: the page at its address without fragment, else at its
    // address without query; a 404 for another address on a host the map serves; nothing for a
    // host the map does not serve.
    std::optional<HttpResponse> Answer(const HttpRequest& request);

    const std::vector<HttpRequest>& requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    std::map<std::string, SitePage> m_pages;  // by address without fragment
    std::vector<std::string> m_hosts;         // "scheme://authority" of the pages
    std::vector<HttpRequest> m_requests;
};

}  // namespace zr::engine::sim

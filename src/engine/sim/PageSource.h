// Where pages come from: the site map first, then real HTTP to servers on loopback. Any other
// host is unreachable, so a test never touches the network.
#pragma once

#include <string>

#include "engine/sim/HttpMessage.h"

namespace zr::engine::sim {

class SiteMap;

class PageSource {
public:
    explicit PageSource(SiteMap& siteMap) : m_siteMap(siteMap) {}

    void SetLoopbackHttp(bool enabled) { m_loopbackHttp = enabled; }
    // Sent when the request's own headers carry no User-Agent.
    void SetUserAgent(std::string userAgent) { m_userAgent = std::move(userAgent); }
    const std::string& userAgent() const { return m_userAgent; }

    // Loads the request's address, following redirections (a 303, or a 301/302 after a POST,
    // turns the request into a GET without body).
    HttpResponse Fetch(HttpRequest request);

private:
    SiteMap& m_siteMap;
    bool m_loopbackHttp = true;
    std::string m_userAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64; ZrSimEngine/1.0)";
};

// The body of a response as UTF-8 text, decoded from the character set its Content-Type names
// (Windows-1252 and its Latin-1 and ASCII relatives; anything else is read as UTF-8).
std::string ResponseText(const HttpResponse& response);

}  // namespace zr::engine::sim

#include "engine/LoopbackServer.h"

namespace zr::engine::testing {

std::string ReceivedRequest::Header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
}

std::size_t ReceivedRequest::HeaderCount(const std::string& name) const {
    return headers.count(name);
}

LoopbackServer::LoopbackServer() {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    m_server.stop();
    m_thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::Serve(const std::string& path, std::string html, int status) {
    std::lock_guard lock(m_mutex);
    m_pages[path] = {status, std::move(html)};
}

void LoopbackServer::Redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(m_mutex);
    m_redirects[path] = location;
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void LoopbackServer::Answer(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    m_received.push_back({request.method, request.target, request.headers, request.body});
    if (auto redirect = m_redirects.find(request.path); redirect != m_redirects.end()) {
        response.status = 302;
        response.set_header("Location", redirect->second);
        return;
    }
    auto page = m_pages.find(request.path);
    if (page == m_pages.end()) {
        response.status = 404;
        response.set_content("<html><body>not here</body></html>", "text/html");
        return;
    }
    response.status = page->second.first;
    response.set_content(page->second.second, "text/html; charset=utf-8");
}

}  // namespace zr::engine::testing

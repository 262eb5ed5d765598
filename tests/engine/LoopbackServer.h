// A real HTTP server on the loopback interface for engine tests: it serves pages by path and
// keeps every request as it arrived.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zr::engine::testing {

struct ReceivedRequest {
    std::string method;
    std::string path;  // the request line's target, query included
    httplib::Headers headers;
    std::string body;

    std::string Header(const std::string& name) const;
    std::size_t HeaderCount(const std::string& name) const;
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    void Serve(const std::string& path, std::string html, int status = 200);
    void Redirect(const std::string& path, const std::string& location);
    std::vector<ReceivedRequest> received() const;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_pages;
    std::map<std::string, std::string> m_redirects;
    std::vector<ReceivedRequest> m_received;
};

}  // namespace zr::engine::testing

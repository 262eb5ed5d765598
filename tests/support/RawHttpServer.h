// A server on loopback for tests of the internet functions: each connection it takes gets the
// next scripted reply as raw bytes, so a test decides the exact answer (a chunked body, a
// connection closed early or reset, a broken status line). It records each request it read.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zr::test {

struct RawReply {
    std::string bytes;
    // Written in pieces of this size, each after a short pause (0: at once).
    std::size_t pieceSize = 0;
    // Ends the connection with a reset instead of a close.
    bool reset = false;
};

// "HTTP/1.1 <status> X\r\nContent-Length: <n>\r\n<headers>\r\n<body>".
std::string HttpReply(int status, const std::string& body, const std::string& headers = {});

class RawHttpServer {
public:
    RawHttpServer();  // listens on 127.0.0.1 at a free port
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    // Starts answering: connection i gets reply i; connections beyond them are closed at once.
    void Serve(std::vector<RawReply> replies);
    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;
    // Each request as it arrived: request line, header lines, blank line and body.
    std::vector<std::string> requests() const;

private:
    void Run();
    void Answer(int connection, const RawReply& reply);

    int m_listener = -1;
    int m_port = 0;
    std::vector<RawReply> m_replies;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    bool m_stopping = false;
};

}  // namespace zr::test

#include "support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace zr::test {
namespace {

constexpr int kPollMilliseconds = 50;

// Reads one request: the head, then as many body bytes as its Content-Length names.
std::string ReadRequest(int connection) {
    std::string request;
    char block[4096];
    std::size_t wanted = std::string::npos;
    while (request.size() < wanted) {
        const ssize_t count = ::recv(connection, block, sizeof block, 0);
        if (count <= 0) {
            break;
        }
        request.append(block, static_cast<std::size_t>(count));
        const std::size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos && wanted == std::string::npos) {
            std::size_t length = 0;
            const std::size_t field = request.find("Content-Length: ");
            if (field != std::string::npos && field < headEnd) {
                length = std::strtoul(request.c_str() + field + 16, nullptr, 10);
            }
            wanted = headEnd + 4 + length;
        }
    }
    return request;
}

}  // namespace

std::string HttpReply(int status, const std::string& body, const std::string& headers) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" +
           body;
}

RawHttpServer::RawHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::abort();  // a test machine always has a loopback interface
    }
    m_port = ntohs(address.sin_port);
}

RawHttpServer::~RawHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    ::close(m_listener);
}

void RawHttpServer::Serve(std::vector<RawReply> replies) {
    m_replies = std::move(replies);
    m_thread = std::thread([this] { Run(); });
}

std::string RawHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RawHttpServer::Run() {
    for (std::size_t next = 0;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        if (next < m_replies.size()) {
            Answer(connection, m_replies[next++]);
        } else {
            ::close(connection);
        }
    }
}

void RawHttpServer::Answer(int connection, const RawReply& reply) {
    const std::string request = ReadRequest(connection);
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    const std::size_t piece = reply.pieceSize == 0 ? reply.bytes.size() : reply.pieceSize;
    for (std::size_t sent = 0; sent < reply.bytes.size(); sent += piece) {
        if (sent != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const std::string_view part = std::string_view(reply.bytes).substr(sent, piece);
        if (::send(connection, part.data(), part.size(), MSG_NOSIGNAL) < 0) {
            break;
        }
    }
    if (reply.reset) {
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(connection);
}

}  // namespace zr::test

#include "platform/sim/HttpExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {
namespace {

constexpr std::size_t kLongestHead = 64 * 1024;
constexpr std::size_t kReceiveBlock = 16 * 1024;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole decimal number and nothing else.
bool ParseDecimal(std::string_view text, std::uint64_t& value) {
    text = Trimmed(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseStatusLine(std::string_view line, int& status) {
    // "HTTP/1.1 200 OK"
    if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[8] != ' ') {
        return false;
    }
    const std::string_view code = line.substr(9, 3);
    const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), status);
    return error == std::errc() && end == code.data() + code.size() && status >= 100 &&
           (line.size() == 12 || line[12] == ' ');
}

// Fills a socket address for a loopback host.
bool LoopbackAddress(std::string_view host, INTERNET_PORT port, sockaddr_storage& address,
                     socklen_t& length) {
    std::string name(host);
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    if (EqualsIgnoringCase(name, "localhost")) {
        name = "127.0.0.1";
    }
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, name.c_str(), &v4->sin_addr) == 1) {
        if ((ntohl(v4->sin_addr.s_addr) >> 24) != 127) {
            return false;
        }
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, name.c_str(), &v6->sin6_addr) == 1 &&
        IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

DWORD ErrorOfSocket(int error) {
    switch (error) {
        case EAGAIN:
        case ETIMEDOUT:
            return ERROR_INTERNET_TIMEOUT;
        default:
            return ERROR_INTERNET_CONNECTION_RESET;
    }
}

}  // namespace

const std::string* FindHttpHeader(const HttpAnswerHead& head, std::string_view name) {
    for (const auto& [headerName, value] : head.headers) {
        if (EqualsIgnoringCase(headerName, name)) {
            return &value;
        }
    }
    return nullptr;
}

bool IsLoopbackHost(std::string_view host) {
    sockaddr_storage address{};
    socklen_t length = 0;
    return LoopbackAddress(host, 0, address, length);
}

HttpExchange::~HttpExchange() {
    Close();
}

void HttpExchange::Close() {
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

DWORD HttpExchange::Send(std::string_view host, INTERNET_PORT port, std::string_view request,
                         bool expectBody) {
    sockaddr_storage address{};
    socklen_t length = 0;
    if (!LoopbackAddress(host, port, address, length)) {
        return ERROR_INTERNET_NAME_NOT_RESOLVED;
    }
    m_socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        return ERROR_INTERNET_CANNOT_CONNECT;
    }
    const timeval transfer{kTransferSeconds, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &transfer, sizeof transfer);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &transfer, sizeof transfer);
    // A connection to loopback is taken or refused at once; a listener that never accepts
    // times out.
    const timeval connecting{kConnectSeconds, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &connecting, sizeof connecting);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        Close();
        return ERROR_INTERNET_CANNOT_CONNECT;
    }
    setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &transfer, sizeof transfer);
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t count =
            ::send(m_socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            const DWORD error = ErrorOfSocket(errno);
            Close();
            return error;
        }
        sent += static_cast<std::size_t>(count);
    }
    const DWORD error = ReadHead();
    if (error != ERROR_SUCCESS) {
        Close();
        return error;
    }
    const std::string* encoding = FindHttpHeader(m_head, "Transfer-Encoding");
    const std::string* contentLength = FindHttpHeader(m_head, "Content-Length");
    if (!expectBody || m_head.status < 200 || m_head.status == 204 || m_head.status == 304) {
        m_framing = Framing::None;
        m_ended = true;
    } else if (encoding != nullptr && EqualsIgnoringCase(Trimmed(*encoding), "chunked")) {
        m_framing = Framing::Chunked;
        return NextChunk();
    } else if (contentLength != nullptr) {
        if (!ParseDecimal(*contentLength, m_remaining)) {
            Close();
            return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        }
        m_framing = Framing::Length;
        m_ended = m_remaining == 0;
    } else {
        m_framing = Framing::UntilClose;
    }
    return ERROR_SUCCESS;
}

DWORD HttpExchange::Receive() {
    if (m_socket < 0 || m_closed) {
        m_closed = true;
        return ERROR_SUCCESS;
    }
    char block[kReceiveBlock];
    const ssize_t count = ::recv(m_socket, block, sizeof block, 0);
    if (count < 0) {
        return ErrorOfSocket(errno);
    }
    if (count == 0) {
        m_closed = true;
    }
    m_received.append(block, static_cast<std::size_t>(count));
    return ERROR_SUCCESS;
}

DWORD HttpExchange::ReadHead() {
    std::size_t end = std::string::npos;
    while ((end = m_received.find("\r\n\r\n")) == std::string::npos) {
        if (m_closed || m_received.size() > kLongestHead) {
            return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        }
        if (const DWORD error = Receive(); error != ERROR_SUCCESS) {
            return error;
        }
    }
    const std::string head = m_received.substr(0, end + 2);
    m_received.erase(0, end + 4);
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < head.size()) {
        const std::size_t lineEnd = head.find("\r\n", lineStart);
        const std::string_view line(head.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (first) {
            first = false;
            if (!ParseStatusLine(line, m_head.status)) {
                return ERROR_HTTP_INVALID_SERVER_RESPONSE;
            }
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        }
        m_head.headers.emplace_back(std::string(Trimmed(line.substr(0, colon))),
                                    std::string(Trimmed(line.substr(colon + 1))));
    }
    return ERROR_SUCCESS;
}

DWORD HttpExchange::Want(std::size_t count) {
    while (m_received.size() < count && !m_closed) {
        if (const DWORD error = Receive(); error != ERROR_SUCCESS) {
            return error;
        }
    }
    return ERROR_SUCCESS;
}

DWORD HttpExchange::NextChunk() {
    // "<hex size>[;extensions]\r\n"; the last chunk has size 0 and is followed by trailers.
    std::size_t lineEnd = std::string::npos;
    while ((lineEnd = m_received.find("\r\n")) == std::string::npos) {
        if (m_closed) {
            m_ended = true;  // the connection ended the body
            return ERROR_SUCCESS;
        }
        if (m_received.size() > kLongestHead) {
            return ERROR_HTTP_INVALID_SERVER_RESPONSE;
        }
        if (const DWORD error = Receive(); error != ERROR_SUCCESS) {
            return error;
        }
    }
    std::string_view sizeText(m_received.data(), lineEnd);
    sizeText = Trimmed(sizeText.substr(0, sizeText.find(';')));
    std::uint64_t size = 0;
    const auto [end, error] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
    if (error != std::errc() || end != sizeText.data() + sizeText.size() || sizeText.empty()) {
        return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    }
    m_received.erase(0, lineEnd + 2);
    m_remaining = size;
    m_ended = size == 0;
    return ERROR_SUCCESS;
}

DWORD HttpExchange::Read(char* buffer, std::size_t size, std::size_t& read) {
    read = 0;
    while (read < size && !m_ended) {
        std::size_t wanted = size - read;
        if (m_framing == Framing::Length || m_framing == Framing::Chunked) {
            wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, m_remaining));
        }
        if (const DWORD error = Want(std::min(wanted, kReceiveBlock)); error != ERROR_SUCCESS) {
            return error;
        }
        const std::size_t taken = std::min(wanted, m_received.size());
        std::memcpy(buffer + read, m_received.data(), taken);
        m_received.erase(0, taken);
        read += taken;
        if (m_framing == Framing::Length || m_framing == Framing::Chunked) {
            m_remaining -= taken;
        }
        if (taken == 0 && m_closed) {
            m_ended = true;  // the server closed the connection: the body ends here
        } else if (m_framing == Framing::Length && m_remaining == 0) {
            m_ended = true;
        } else if (m_framing == Framing::Chunked && m_remaining == 0) {
            // The chunk's closing line break, then the next chunk's size.
            if (const DWORD error = Want(2); error != ERROR_SUCCESS) {
                return error;
            }
            m_received.erase(0, std::min<std::size_t>(2, m_received.size()));
            if (const DWORD error = NextChunk(); error != ERROR_SUCCESS) {
                return error;
            }
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace zr::sim

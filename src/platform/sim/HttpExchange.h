// One HTTP/1.1 request and its answer over a real TCP connection to a server on this machine's
// loopback interface: the request goes out as written, the answer's head is read at once and
// its body on demand, as the internet functions hand it out. Failures are the internet
// functions' error codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Internet.h"

namespace zr::sim {

struct HttpAnswerHead {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in the order they came
};

// The header's value (the first of that name, letter case ignored), or null.
const std::string* FindHttpHeader(const HttpAnswerHead& head, std::string_view name);

// The address of a server on loopback: "127.0.0.1" (any 127.x.y.z), "localhost", "::1" or
// "[::1]". False for every other host: the simulated machine reaches nothing else.
bool IsLoopbackHost(std::string_view host);

class HttpExchange {
public:
    HttpExchange() = default;
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // Connects to the loopback server, sends `request` (request line, header lines, blank line
    // and body) and reads the answer's head. `hasBody` is false for an answer to HEAD.
    // ERROR_SUCCESS, ERROR_INTERNET_NAME_NOT_RESOLVED (not a loopback host),
    // ERROR_INTERNET_CANNOT_CONNECT, ERROR_INTERNET_CONNECTION_RESET, ERROR_INTERNET_TIMEOUT or
    // ERROR_HTTP_INVALID_SERVER_RESPONSE.
    DWORD Send(std::string_view host, INTERNET_PORT port, std::string_view request,
               bool expectBody = true);
    const HttpAnswerHead& head() const { return m_head; }

    // Hands out up to `size` bytes of the body, waiting until that many have come or the body
    // has ended (fewer, down to none, at its end). A server that closes the connection early
    // ends the body there, as a real connection would show it; a reset or a silent server is
    // an error (ERROR_INTERNET_CONNECTION_RESET, ERROR_INTERNET_TIMEOUT).
    DWORD Read(char* buffer, std::size_t size, std::size_t& read);

    // Real time the exchange waits for a connection and for each piece of the answer.
    static constexpr int kConnectSeconds = 2;
    static constexpr int kTransferSeconds = 10;

private:
    enum class Framing { None, Length, Chunked, UntilClose };

    // Receives more bytes into m_received; ERROR_SUCCESS also at the connection's end (m_closed).
    DWORD Receive();
    DWORD ReadHead();
    // Makes m_received hold at least `count` bytes, or as many as came before the end.
    DWORD Want(std::size_t count);
    // Starts the next chunk of a chunked body; sets m_ended at the last one.
    DWORD NextChunk();
    void Close();

    int m_socket = -1;
    bool m_closed = false;
    std::string m_received;  // bytes received and not handed out yet
    HttpAnswerHead m_head;
    Framing m_framing = Framing::None;
    std::uint64_t m_remaining = 0;  // of the body (Length) or of the current chunk (Chunked)
    bool m_ended = false;
};

}  // namespace zr::sim

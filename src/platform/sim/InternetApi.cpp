// The internet functions on the simulated machine: real HTTP to servers on the loopback
// interface (HttpExchange); every other host is unknown. The simulation speaks no TLS, so a
// secure request cannot connect. Whether the machine is online is a fact of the machine.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Internet.h"
#include "platform/sim/CaseFolding.h"
#include "platform/sim/InternetHandles.h"
#include "platform/sim/Machine.h"
#include "platform/sim/SeamCall.h"

namespace zr {

using sim::SeamCall;

namespace {

constexpr int kMaxRedirections = 10;
constexpr DWORD kZeroTerminated = 0xFFFFFFFF;

sim::InternetHandles& Handles(SeamCall& call) {
    return call.desktop().machine().internet();
}

// The entry's object of type T; otherwise the call fails with the error Windows gives for a
// handle of the wrong kind or no handle at all.
template <typename T>
T* ObjectOf(SeamCall& call, const std::shared_ptr<sim::InternetEntry>& entry) {
    if (entry == nullptr) {
        call.desktop().SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    T* object = std::get_if<T>(&entry->object);
    if (object == nullptr) {
        call.desktop().SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    }
    return object;
}

bool NamesHeader(std::string_view headerText, std::string_view name) {
    std::size_t start = 0;
    while (start < headerText.size()) {
        std::size_t end = headerText.find('\n', start);
        if (end == std::string_view::npos) {
            end = headerText.size();
        }
        const std::string_view line = headerText.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            sim::EqualsIgnoringCase(line.substr(0, colon), name)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Where a request goes.
struct Target {
    std::string server;
    INTERNET_PORT port;
    std::string object;
    bool secure;
};

std::string RequestText(const std::string& verb, const Target& target, std::string headers,
                        const std::string& agent, const std::string& body) {
    while (!headers.empty() && (headers.back() == '\n' || headers.back() == '\r')) {
        headers.pop_back();
    }
    std::string text = verb + " " + target.object + " HTTP/1.1\r\n";
    if (!headers.empty()) {
        text += headers + "\r\n";
    }
    if (!agent.empty() && !NamesHeader(headers, "User-Agent")) {
        text += "User-Agent: " + agent + "\r\n";
    }
    if (!NamesHeader(headers, "Host")) {
        const bool defaultPort = target.port == INTERNET_DEFAULT_HTTP_PORT;
        text += "Host: " + target.server +
                (defaultPort ? std::string() : ":" + std::to_string(target.port)) + "\r\n";
    }
    if ((!body.empty() || verb == "POST" || verb == "PUT") &&
        !NamesHeader(headers, "Content-Length")) {
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    text += "Connection: Keep-Alive\r\n\r\n";
    return text + body;
}

bool IsRedirection(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The target a Location header names: an http address or a path on the same server. False for
// what the simulation cannot follow.
bool FollowLocation(std::string_view location, Target& target) {
    if (location.starts_with("/")) {
        target.object = std::string(location);
        return true;
    }
    constexpr std::string_view kHttp = "http://";
    if (location.size() <= kHttp.size() ||
        !sim::EqualsIgnoringCase(location.substr(0, kHttp.size()), kHttp)) {
        return false;
    }
    location.remove_prefix(kHttp.size());
    const std::size_t pathStart = location.find('/');
    std::string_view authority = location.substr(0, pathStart);
    target.object =
        pathStart == std::string_view::npos ? "/" : std::string(location.substr(pathStart));
    target.port = INTERNET_DEFAULT_HTTP_PORT;
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view portText = authority.substr(colon + 1);
        int port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port <= 0 ||
            port > 0xFFFF) {
            return false;
        }
        target.port = static_cast<INTERNET_PORT>(port);
        authority = authority.substr(0, colon);
    }
    target.server = std::string(authority);
    target.secure = false;
    return !target.server.empty();
}

}  // namespace

DWORD InternetAttemptConnect(DWORD /*reserved*/) {
    SeamCall call("InternetAttemptConnect");
    return call.desktop().machine().facts().internet.attemptConnectFailure.value_or(ERROR_SUCCESS);
}

BOOL InternetCheckConnectionA(LPCSTR /*url*/, DWORD /*flags*/, DWORD /*reserved*/) {
    SeamCall call("InternetCheckConnectionA");
    return call.desktop().machine().facts().internet.connected
               ? TRUE
               : call.Fail<BOOL>(ERROR_NOT_CONNECTED, FALSE);
}

HINTERNET InternetOpenA(LPCSTR agent, DWORD /*accessType*/, LPCSTR /*proxy*/,
                        LPCSTR /*proxyBypass*/, DWORD /*flags*/) {
    SeamCall call("InternetOpenA");
    return Handles(call).Add(nullptr, sim::InternetSession{agent != nullptr ? agent : ""});
}

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort,
                           LPCSTR /*userName*/, LPCSTR /*password*/, DWORD service, DWORD /*flags*/,
                           DWORD_PTR /*context*/) {
    SeamCall call("InternetConnectA");
    if (ObjectOf<sim::InternetSession>(call, Handles(call).Find(internet)) == nullptr) {
        return nullptr;
    }
    if (serverName == nullptr || *serverName == '\0') {
        return call.Fail<HINTERNET>(ERROR_INVALID_PARAMETER, nullptr);
    }
    if (service != INTERNET_SERVICE_HTTP) {
        return call.Fail<HINTERNET>(ERROR_NOT_SUPPORTED, nullptr);  // only HTTP is simulated
    }
    return Handles(call).Add(internet, sim::InternetConnection{serverName, serverPort});
}

HINTERNET HttpOpenRequestA(HINTERNET connect, LPCSTR verb, LPCSTR objectName, LPCSTR /*version*/,
                           LPCSTR /*referrer*/, LPCSTR* /*acceptTypes*/, DWORD flags,
                           DWORD_PTR /*context*/) {
    SeamCall call("HttpOpenRequestA");
    if (ObjectOf<sim::InternetConnection>(call, Handles(call).Find(connect)) == nullptr) {
        return nullptr;
    }
    const std::string object = objectName != nullptr && *objectName != '\0' ? objectName : "/";
    return Handles(call).Add(
        connect, sim::InternetRequest{verb != nullptr && *verb != '\0' ? verb : "GET", object,
                                      flags, nullptr});
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
    SeamCall call("HttpSendRequestA");
    sim::InternetHandles& handles = Handles(call);
    const std::shared_ptr<sim::InternetEntry> entry = handles.Find(request);
    auto* opened = ObjectOf<sim::InternetRequest>(call, entry);
    if (opened == nullptr) {
        return FALSE;
    }
    const std::shared_ptr<sim::InternetEntry> connectionEntry = handles.Find(entry->parent);
    const auto* connection = ObjectOf<sim::InternetConnection>(call, connectionEntry);
    if (connection == nullptr) {
        return FALSE;
    }
    const std::shared_ptr<sim::InternetEntry> sessionEntry = handles.Find(connectionEntry->parent);
    const auto* session = ObjectOf<sim::InternetSession>(call, sessionEntry);
    if (session == nullptr) {
        return FALSE;
    }
    const bool secure = (opened->flags & INTERNET_FLAG_SECURE) != 0;
    Target target{connection->server, connection->port, opened->object, secure};
    if (target.port == INTERNET_INVALID_PORT_NUMBER) {
        target.port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    }
    std::string headerText;
    if (headers != nullptr) {
        headerText = headersLength == kZeroTerminated ? std::string(headers)
                                                      : std::string(headers, headersLength);
    }
    std::string body;
    if (optional != nullptr) {
        body.assign(static_cast<const char*>(optional), optionalLength);
    }
    std::string verb = opened->verb;
    const bool follow = (opened->flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
    for (int hop = 0;; ++hop) {
        if (target.secure) {
            return call.Fail<BOOL>(ERROR_INTERNET_CANNOT_CONNECT, FALSE);
        }
        auto exchange = std::make_unique<sim::HttpExchange>();
        const DWORD error = exchange->Send(
            target.server, target.port, RequestText(verb, target, headerText, session->agent, body),
            verb != "HEAD");
        if (error != ERROR_SUCCESS) {
            return call.Fail<BOOL>(error, FALSE);
        }
        const sim::HttpAnswerHead& head = exchange->head();
        const std::string* location = sim::FindHttpHeader(head, "Location");
        if (!follow || !IsRedirection(head.status) || location == nullptr ||
            hop == kMaxRedirections) {
            opened->exchange = std::move(exchange);
            return TRUE;
        }
        if (!FollowLocation(*location, target)) {
            return call.Fail<BOOL>(ERROR_HTTP_REDIRECT_FAILED, FALSE);
        }
        if (head.status == 303 || (verb == "POST" && head.status <= 302)) {
            verb = "GET";
            body.clear();
        }
    }
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength,
                    DWORD* index) {
    SeamCall call("HttpQueryInfoA");
    const std::shared_ptr<sim::InternetEntry> entry = Handles(call).Find(request);
    const auto* opened = ObjectOf<sim::InternetRequest>(call, entry);
    if (opened == nullptr) {
        return FALSE;
    }
    if (opened->exchange == nullptr) {
        return call.Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_STATE, FALSE);
    }
    if (bufferLength == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const sim::HttpAnswerHead& head = opened->exchange->head();
    const bool number = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    const DWORD level = infoLevel & ~HTTP_QUERY_FLAG_NUMBER;
    const DWORD occurrence = index != nullptr ? *index : 0;
    std::string value;
    if (level == HTTP_QUERY_STATUS_CODE && occurrence == 0) {
        value = std::to_string(head.status);
    } else {
        const char* name = level == HTTP_QUERY_CONTENT_LENGTH ? "Content-Length"
                           : level == HTTP_QUERY_CONTENT_TYPE ? "Content-Type"
                           : level == HTTP_QUERY_LOCATION     ? "Location"
                                                              : nullptr;
        DWORD seen = 0;
        bool found = false;
        for (const auto& [headerName, headerValue] : head.headers) {
            if (name != nullptr && sim::EqualsIgnoringCase(headerName, name) &&
                seen++ == occurrence) {
                value = headerValue;
                found = true;
                break;
            }
        }
        if (!found) {
            return call.Fail<BOOL>(ERROR_HTTP_HEADER_NOT_FOUND, FALSE);
        }
    }
    if (number) {
        DWORD parsed = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
            return call.Fail<BOOL>(ERROR_HTTP_INVALID_HEADER, FALSE);
        }
        if (buffer == nullptr || *bufferLength < sizeof(DWORD)) {
            *bufferLength = sizeof(DWORD);
            return call.Fail<BOOL>(ERROR_INSUFFICIENT_BUFFER, FALSE);
        }
        std::memcpy(buffer, &parsed, sizeof parsed);
        *bufferLength = sizeof(DWORD);
    } else {
        const auto needed = static_cast<DWORD>(value.size() + 1);
        if (buffer == nullptr || *bufferLength < needed) {
            *bufferLength = needed;
            return call.Fail<BOOL>(ERROR_INSUFFICIENT_BUFFER, FALSE);
        }
        std::memcpy(buffer, value.c_str(), needed);
        *bufferLength = needed - 1;
    }
    if (index != nullptr) {
        ++*index;
    }
    return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD toRead, DWORD* read) {
    SeamCall call("InternetReadFile");
    const std::shared_ptr<sim::InternetEntry> entry = Handles(call).Find(file);
    auto* opened = ObjectOf<sim::InternetRequest>(call, entry);
    if (opened == nullptr) {
        return FALSE;
    }
    if (read == nullptr || (buffer == nullptr && toRead != 0)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    *read = 0;
    if (opened->exchange == nullptr) {
        return call.Fail<BOOL>(ERROR_INTERNET_INCORRECT_HANDLE_STATE, FALSE);
    }
    std::size_t count = 0;
    const DWORD error = opened->exchange->Read(static_cast<char*>(buffer), toRead, count);
    *read = static_cast<DWORD>(count);
    return error == ERROR_SUCCESS ? TRUE : call.Fail<BOOL>(error, FALSE);
}

BOOL InternetCloseHandle(HINTERNET internet) {
    SeamCall call("InternetCloseHandle");
    return Handles(call).Close(internet) ? TRUE : call.Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
}

}  // namespace zr

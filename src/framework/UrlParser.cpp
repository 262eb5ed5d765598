#include "framework/UrlParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace zr {
namespace {

struct SchemeInfo {
    std::string_view name;
    DWORD serviceType;
    INTERNET_PORT defaultPort;
};

constexpr std::array<SchemeInfo, 14> kSchemes = {{
    {"http", AFX_INET_SERVICE_HTTP, INTERNET_DEFAULT_HTTP_PORT},
    {"https", AFX_INET_SERVICE_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
    {"ftp", AFX_INET_SERVICE_FTP, INTERNET_DEFAULT_FTP_PORT},
    {"gopher", AFX_INET_SERVICE_GOPHER, INTERNET_DEFAULT_GOPHER_PORT},
    {"file", AFX_INET_SERVICE_FILE, 0},
    {"afs", AFX_INET_SERVICE_AFS, 0},
    {"mailto", AFX_INET_SERVICE_MAILTO, 0},
    {"mid", AFX_INET_SERVICE_MID, 0},
    {"cid", AFX_INET_SERVICE_CID, 0},
    {"news", AFX_INET_SERVICE_NEWS, 0},
    {"nntp", AFX_INET_SERVICE_NNTP, 0},
    {"prospero", AFX_INET_SERVICE_PROSPERO, 0},
    {"telnet", AFX_INET_SERVICE_TELNET, 0},
    {"wais", AFX_INET_SERVICE_WAIS, 0},
}};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

SchemeInfo LookUpScheme(std::string_view scheme) {
    for (const SchemeInfo& info : kSchemes) {
        if (EqualsIgnoringCase(info.name, scheme)) {
            return info;
        }
    }
    return {scheme, AFX_INET_SERVICE_UNK, 0};
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

bool IsPlainPath(std::string_view text) {
    if (text.front() == '\\' || text.front() == '/') {
        return true;  // \\server\share, \folder, /folder
    }
    return text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == ':' &&
           (text[2] == '\\' || text[2] == '/');
}

// The scheme's length, or 0 when the text does not begin with "scheme:". One letter before the
// colon is a drive, not a scheme.
std::size_t SchemeLength(std::string_view text) {
    if (!IsAsciiLetter(text.front())) {
        return 0;
    }
    std::size_t length = 1;
    while (length < text.size() &&
           (IsAsciiLetter(text[length]) || IsAsciiDigit(text[length]) || text[length] == '+' ||
            text[length] == '-' || text[length] == '.')) {
        ++length;
    }
    if (length < 2 || length >= text.size() || text[length] != ':') {
        return 0;
    }
    return length;
}

std::optional<INTERNET_PORT> ParsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : digits) {
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<INTERNET_PORT>(value);
}

struct SplitUrl {
    DWORD serviceType = AFX_INET_SERVICE_UNK;
    std::string_view server;
    std::string object;
    INTERNET_PORT port = 0;
};

std::optional<SplitUrl> SplitFileUrl(std::string_view rest) {
    SplitUrl split{AFX_INET_SERVICE_FILE, {}, {}, 0};
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find_first_of("/\\");
        split.server = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    split.object = std::string(rest);
    return split;
}

std::optional<SplitUrl> SplitNetworkUrl(const SchemeInfo& scheme, std::string_view rest) {
    if (!rest.starts_with("//")) {
        return std::nullopt;
    }
    rest.remove_prefix(2);
    // A backslash ends the host too: engines read it as a slash, and the server named by the
    // split must be the one the request really goes to.
    const std::size_t authorityEnd = rest.find_first_of("/\\?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view path =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);  // user[:password]@
    }

    SplitUrl split{scheme.serviceType, {}, {}, scheme.defaultPort};
    std::size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        hostEnd = close + 1;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
    }
    split.server = authority.substr(0, hostEnd);
    if (split.server.empty()) {
        return std::nullopt;
    }
    const std::string_view afterHost = authority.substr(hostEnd);
    if (!afterHost.empty()) {
        if (afterHost.front() != ':') {
            return std::nullopt;
        }
        const std::optional<INTERNET_PORT> port = ParsePort(afterHost.substr(1));
        if (!port) {
            return std::nullopt;
        }
        split.port = *port;
    }
    const bool rooted = !path.empty() && (path.front() == '/' || path.front() == '\\');
    split.object = std::string(rooted ? "" : "/") + std::string(path);
    return split;
}

}  // namespace

bool AfxParseURL(std::string_view url, DWORD& serviceType, std::string& server, std::string& object,
                 INTERNET_PORT& port) {
    serviceType = AFX_INET_SERVICE_UNK;
    server.clear();
    object.clear();
    port = 0;
    if (url.empty() || HasControlCharacter(url)) {
        return false;
    }
    if (IsPlainPath(url)) {
        object = std::string(url);
        return true;
    }
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0) {
        return false;
    }
    const SchemeInfo scheme = LookUpScheme(url.substr(0, schemeLength));
    const std::string_view rest = url.substr(schemeLength + 1);
    const std::optional<SplitUrl> split = scheme.serviceType == AFX_INET_SERVICE_FILE
                                              ? SplitFileUrl(rest)
                                              : SplitNetworkUrl(scheme, rest);
    if (!split) {
        return false;
    }
    serviceType = split->serviceType;
    server = std::string(split->server);
    object = split->object;
    port = split->port;
    return true;
}

}  // namespace zr

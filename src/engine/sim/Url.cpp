#include "engine/sim/Url.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/sim/AsciiText.h"

namespace zr::engine::sim {
namespace {

bool IsSchemeText(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string> output;
    const bool absolute = !path.empty() && path[0] == '/';
    std::size_t start = absolute ? 1 : 0;
    bool trailingSlash = false;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == ".") {
            trailingSlash = last;
        } else if (segment == "..") {
            if (!output.empty()) {
                output.pop_back();
            }
            trailingSlash = last;
        } else {
            output.emplace_back(segment);
            trailingSlash = false;
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += output[i];
    }
    if (trailingSlash && (result.empty() || result.back() != '/')) {
        result += '/';
    }
    return result;
}

std::string MergePaths(const Url& base, std::string_view reference) {
    if (base.hasAuthority() && base.path().empty()) {
        return "/" + std::string(reference);
    }
    const std::size_t slash = base.path().rfind('/');
    if (slash == std::string::npos) {
        return std::string(reference);
    }
    return base.path().substr(0, slash + 1) + std::string(reference);
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    // Surrounding blanks are not part of an address, as in a page's attributes.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !IsSchemeText(text.substr(0, colon))) {
        return std::nullopt;
    }
    Url url;
    url.m_scheme = AsciiLower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (url.m_scheme == "javascript") {
        // Script text is never split: a "#" or "?" in it is code.
        url.m_path = std::string(rest);
        return url;
    }

    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        url.m_fragment = std::string(rest.substr(hash + 1));
        url.m_hasFragment = true;
        rest = rest.substr(0, hash);
    }
    // Opaque addresses (javascript:, mailto:, about:) keep everything after the scheme as their
    // path, a "?" included, so that script text is never split.
    const bool hierarchical = rest.substr(0, 2) == "//";
    if (hierarchical) {
        if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
            url.m_query = std::string(rest.substr(question + 1));
            url.m_hasQuery = true;
            rest = rest.substr(0, question);
        }
        rest.remove_prefix(2);
        const std::size_t pathStart = rest.find('/');
        std::string_view authority = rest.substr(0, pathStart);
        url.m_path = pathStart == std::string_view::npos ? "" : std::string(rest.substr(pathStart));
        url.m_hasAuthority = true;
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            url.m_userInfo = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        const std::size_t bracket = authority.rfind(']');
        const std::size_t portColon = authority.rfind(':');
        if (portColon != std::string_view::npos &&
            (bracket == std::string_view::npos || portColon > bracket)) {
            host = authority.substr(0, portColon);
            std::string_view portText = authority.substr(portColon + 1);
            if (!portText.empty()) {
                if (portText.size() > 5) {
                    return std::nullopt;
                }
                int port = 0;
                for (char c : portText) {
                    if (!std::isdigit(static_cast<unsigned char>(c))) {
                        return std::nullopt;
                    }
                    port = port * 10 + (c - '0');
                }
                if (port > 65535) {
                    return std::nullopt;
                }
                url.m_port = port;
            }
        }
        url.m_host = AsciiLower(host);
        if (url.IsHttp()) {
            if (url.m_host.empty()) {
                return std::nullopt;
            }
            if (url.m_path.empty()) {
                url.m_path = "/";
            }
            url.m_path = RemoveDotSegments(url.m_path);
        }
    } else {
        if (url.IsHttp()) {
            return std::nullopt;
        }
        url.m_path = std::string(rest);
    }
    return url;
}

std::optional<Url> Url::Resolve(std::string_view reference) const {
    while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.front()))) {
        reference.remove_prefix(1);
    }
    while (!reference.empty() && std::isspace(static_cast<unsigned char>(reference.back()))) {
        reference.remove_suffix(1);
    }
    if (const std::size_t colon = reference.find(':');
        colon != std::string_view::npos && IsSchemeText(reference.substr(0, colon))) {
        return Parse(reference);
    }
    if (!m_hasAuthority) {
        // Only a fragment can be joined to an opaque address.
        if (!reference.empty() && reference[0] == '#') {
            Url url = *this;
            url.m_fragment = std::string(reference.substr(1));
            url.m_hasFragment = true;
            return url;
        }
        return std::nullopt;
    }
    if (reference.substr(0, 2) == "//") {
        return Parse(m_scheme + ":" + std::string(reference));
    }
    Url url = *this;
    url.m_hasFragment = false;
    url.m_fragment.clear();
    std::string_view rest = reference;
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        url.m_fragment = std::string(rest.substr(hash + 1));
        url.m_hasFragment = true;
        rest = rest.substr(0, hash);
    }
    std::string_view pathPart = rest;
    bool hasQuery = false;
    std::string query;
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        hasQuery = true;
        query = std::string(rest.substr(question + 1));
        pathPart = rest.substr(0, question);
    }
    if (pathPart.empty()) {
        if (hasQuery) {
            url.m_query = query;
            url.m_hasQuery = true;
        }
        return url;
    }
    url.m_query = query;
    url.m_hasQuery = hasQuery;
    if (pathPart[0] == '/') {
        url.m_path = RemoveDotSegments(pathPart);
    } else {
        url.m_path = RemoveDotSegments(MergePaths(*this, pathPart));
    }
    return url;
}

int Url::port() const {
    if (m_port >= 0) {
        return m_port;
    }
    if (m_scheme == "http") {
        return 80;
    }
    if (m_scheme == "https") {
        return 443;
    }
    return -1;
}

std::string Url::authority() const {
    std::string text = m_host;
    if (m_port >= 0) {
        text += ":" + std::to_string(m_port);
    }
    return text;
}

std::string Url::pathAndQuery() const {
    std::string text = m_path.empty() ? "/" : m_path;
    if (m_hasQuery) {
        text += "?" + m_query;
    }
    return text;
}

std::string Url::WithoutFragment() const {
    std::string text = m_scheme + ":";
    if (m_hasAuthority) {
        text += "//";
        if (!m_userInfo.empty()) {
            text += m_userInfo + "@";
        }
        text += authority();
        text += m_path;
        if (m_hasQuery) {
            text += "?" + m_query;
        }
    } else {
        text += m_path;
    }
    return text;
}

std::string Url::ToString() const {
    std::string text = WithoutFragment();
    if (m_hasFragment) {
        text += "#" + m_fragment;
    }
    return text;
}

bool Url::IsLoopback() const {
    if (m_host == "localhost" || m_host == "[::1]") {
        return true;
    }
    // 127.0.0.0/8, written as four decimal parts.
    int parts = 0;
    std::size_t start = 0;
    while (start <= m_host.size()) {
        const std::size_t end = std::min(m_host.find('.', start), m_host.size());
        const std::string part = m_host.substr(start, end - start);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255) {
            return false;
        }
        if (parts == 0 && part != "127") {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

}  // namespace zr::engine::sim

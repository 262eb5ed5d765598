// Addresses: splitting, joining a relative reference to a base, and the parts the loader needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zr::engine::sim {

class Url {
public:
    // An absolute address (it has a scheme), or nothing.
    static std::optional<Url> Parse(std::string_view text);

    // `reference` resolved against this address, as a page resolves its links; nothing when the
    // reference is not a valid address or this address cannot be a base (about:, javascript:).
    std::optional<Url> Resolve(std::string_view reference) const;

    std::string ToString() const;
    std::string WithoutFragment() const;

    const std::string& scheme() const { return m_scheme; }  // lower case
    const std::string& host() const { return m_host; }      // lower case
    bool hasAuthority() const { return m_hasAuthority; }
    // The port given in the address, or the scheme's default (80, 443), or -1.
    int port() const;
    bool hasExplicitPort() const { return m_port >= 0; }
    // "host" or "host:port" as written in the address.
    std::string authority() const;
    const std::string& path() const { return m_path; }
    const std::string& query() const { return m_query; }
    bool hasQuery() const { return m_hasQuery; }
    const std::string& fragment() const { return m_fragment; }
    bool hasFragment() const { return m_hasFragment; }
    // The path and query as sent in a request line ("/a/b?c=d").
    std::string pathAndQuery() const;

    bool IsHttp() const { return m_scheme == "http" || m_scheme == "https"; }
    // True for the loopback host names and addresses (localhost, 127.x.x.x, [::1]).
    bool IsLoopback() const;

private:
    std::string m_scheme;
    bool m_hasAuthority = false;
    std::string m_userInfo;
    std::string m_host;
    int m_port = -1;
    std::string m_path;
    std::string m_query;
    bool m_hasQuery = false;
    std::string m_fragment;
    bool m_hasFragment = false;
};

}  // namespace zr::engine::sim

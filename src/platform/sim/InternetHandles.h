// The handles of the internet functions on the simulated machine: sessions, connections to a
// server and requests, each below the one it was opened from. Closing a handle closes the ones
// below it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "platform/Internet.h"
#include "platform/sim/HttpExchange.h"

namespace zr::sim {

struct InternetSession {
    std::string agent;  // the User-Agent line's value; empty: none is sent
};

struct InternetConnection {
    std::string server;
    INTERNET_PORT port;  // INTERNET_INVALID_PORT_NUMBER: the default one
};

struct InternetRequest {
    std::string verb;
    std::string object;
    DWORD flags;
    // Once sent: the exchange the answer is read from.
    std::unique_ptr<HttpExchange> exchange;
};

using InternetObject = std::variant<InternetSession, InternetConnection, InternetRequest>;

struct InternetEntry {
    HINTERNET parent;
    InternetObject object;
};

class InternetHandles {
public:
    HINTERNET Add(HINTERNET parent, InternetObject object);
    // The entry a handle stands for, or null. It stays valid while the caller holds it, even
    // when the handle is closed meanwhile.
    std::shared_ptr<InternetEntry> Find(HINTERNET handle) const;
    // Closes the handle and every handle opened below it; false for an unknown handle.
    bool Close(HINTERNET handle);
    std::size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::map<HINTERNET, std::shared_ptr<InternetEntry>> m_entries;
    ULONG_PTR m_next = 0xCC0004;
};

}  // namespace zr::sim

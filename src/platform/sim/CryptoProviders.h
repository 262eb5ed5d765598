// The simulated machine's crypto provider: the verify-only contexts handed out and not yet
// released. Whether acquisition fails is a machine fact (MachineFacts::cryptoContextFailure).
#pragma once

#include <cstddef>
#include <mutex>
#include <set>

#include "platform/Types.h"

namespace zr::sim {

class CryptoProviders {
public:
    // A new context handle.
    HCRYPTPROV Acquire();
    // False when the handle is not an open context.
    bool Release(HCRYPTPROV handle);
    std::size_t OpenContextCount() const;

private:
    mutable std::mutex m_mutex;
    std::set<HCRYPTPROV> m_open;
    HCRYPTPROV m_nextHandle = 0x5A000;
};

}  // namespace zr::sim

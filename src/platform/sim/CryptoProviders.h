// The simulated machine's crypto provider: the verify-only contexts handed out and not yet
// released, and the machine fact that makes acquisition fail.
#pragma once

#include <cstddef>
#include <mutex>
#include <set>

#include "platform/Types.h"

namespace zr::sim {

class CryptoProviders {
public:
    // The error code every later acquisition fails with; ERROR_SUCCESS lets them succeed again.
    void SetAcquireFailure(DWORD errorCode);

    // A new context handle, or the error code of the refusal (handle left alone).
    DWORD Acquire(HCRYPTPROV& handle);
    // False when the handle is not an open context.
    bool Release(HCRYPTPROV handle);
    std::size_t OpenContextCount() const;

private:
    mutable std::mutex m_mutex;
    DWORD m_acquireFailure = ERROR_SUCCESS;
    std::set<HCRYPTPROV> m_open;
    HCRYPTPROV m_nextHandle = 0x5A000;
};

}  // namespace zr::sim

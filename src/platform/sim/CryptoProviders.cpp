#include "platform/sim/CryptoProviders.h"

namespace zr::sim {

HCRYPTPROV CryptoProviders::Acquire() {
    std::lock_guard lock(m_mutex);
    const HCRYPTPROV handle = m_nextHandle;
    m_nextHandle += 8;  // never reused, so a released handle stays invalid
    m_open.insert(handle);
    return handle;
}

bool CryptoProviders::Release(HCRYPTPROV handle) {
    std::lock_guard lock(m_mutex);
    return m_open.erase(handle) == 1;
}

std::size_t CryptoProviders::OpenContextCount() const {
    std::lock_guard lock(m_mutex);
    return m_open.size();
}

}  // namespace zr::sim

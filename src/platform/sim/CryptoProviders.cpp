#include "platform/sim/CryptoProviders.h"

namespace zr::sim {

void CryptoProviders::SetAcquireFailure(DWORD errorCode) {
    std::lock_guard lock(m_mutex);
    m_acquireFailure = errorCode;
}

DWORD CryptoProviders::Acquire(HCRYPTPROV& handle) {
    std::lock_guard lock(m_mutex);
    if (m_acquireFailure != ERROR_SUCCESS) {
        return m_acquireFailure;
    }
    handle = m_nextHandle;
    m_nextHandle += 8;  // never reused, so a released handle stays invalid
    m_open.insert(handle);
    return ERROR_SUCCESS;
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

#include "platform/sim/AccessibleObjects.h"

namespace zr::sim {

LRESULT AccessibleObjects::Register(Factory factory) {
    std::lock_guard lock(m_mutex);
    const LRESULT result = m_next++;
    m_objects.emplace(result, std::move(factory));
    return result;
}

void AccessibleObjects::Revoke(LRESULT result) {
    std::lock_guard lock(m_mutex);
    m_objects.erase(result);
}

HRESULT AccessibleObjects::ObjectFromLresult(LRESULT result, const IID& iid, void** object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_objects.find(result);
        if (found == m_objects.end()) {
            return E_FAIL;
        }
        factory = std::move(found->second);
        m_objects.erase(found);
    }
    return factory(iid, object);
}

}  // namespace zr::sim

#include "platform/sim/KernelHandles.h"
#include "platform/sim/HandleValues.h"

namespace zr::sim {

HANDLE KernelHandles::Add(KernelObject object) {
    std::lock_guard lock(m_mutex);
    const ULONG_PTR value = m_next;
    m_next += 4;  // handle values are multiples of four, as on Windows
    m_objects.emplace(value, std::move(object));
    return HandleFromValue<HANDLE>(value);
}

std::optional<KernelObject> KernelHandles::Remove(HANDLE handle) {
    std::lock_guard lock(m_mutex);
    auto found = m_objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == m_objects.end()) {
        return std::nullopt;
    }
    KernelObject object = std::move(found->second);
    m_objects.erase(found);
    return object;
}

std::size_t KernelHandles::Count() const {
    std::lock_guard lock(m_mutex);
    return m_objects.size();
}

}  // namespace zr::sim

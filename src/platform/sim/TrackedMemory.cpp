#include "platform/sim/TrackedMemory.h"

namespace zr::sim {

void* TrackedMemory::Allocate(std::size_t size) {
    auto block = std::make_unique<std::byte[]>(size == 0 ? 1 : size);
    void* address = block.get();
    std::lock_guard lock(m_mutex);
    m_blocks.emplace(address, std::move(block));
    return address;
}

bool TrackedMemory::Free(void* memory) {
    std::lock_guard lock(m_mutex);
    return m_blocks.erase(memory) == 1;
}

std::size_t TrackedMemory::Count() const {
    std::lock_guard lock(m_mutex);
    return m_blocks.size();
}

}  // namespace zr::sim

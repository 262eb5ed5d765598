// Memory the simulated system allocates for the program and the program frees again with the
// matching call (LocalFree, WTSFreeMemory). Whatever is not freed goes with the machine.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

namespace zr::sim {

class TrackedMemory {
public:
    void* Allocate(std::size_t size);  // zero-filled
    bool Free(void* memory);           // false for memory this table did not allocate
    std::size_t Count() const;         // allocations not freed yet

private:
    mutable std::mutex m_mutex;
    std::map<void*, std::unique_ptr<std::byte[]>> m_blocks;
};

}  // namespace zr::sim

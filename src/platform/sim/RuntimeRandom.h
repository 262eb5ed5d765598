// The Microsoft C runtime's pseudo-random generator: seed 1 until srand, then
// state = state * 214013 + 2531011, each result (state >> 16) & 0x7FFF.
#pragma once

#include <cstdint>
#include <mutex>

namespace zr::sim {

class RuntimeRandom {
public:
    void Seed(unsigned seed);
    int Next();

private:
    std::mutex m_mutex;
    std::uint32_t m_state = 1;
};

}  // namespace zr::sim

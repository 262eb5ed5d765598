#include "platform/sim/RuntimeRandom.h"

namespace zr::sim {

void RuntimeRandom::Seed(unsigned seed) {
    std::lock_guard lock(m_mutex);
    m_state = seed;
}

int RuntimeRandom::Next() {
    std::lock_guard lock(m_mutex);
    m_state = m_state * 214013u + 2531011u;  // wraps modulo 2^32, as the runtime's does
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

}  // namespace zr::sim

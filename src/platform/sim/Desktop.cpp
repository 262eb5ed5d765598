#include "platform/sim/Desktop.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace zr::sim {
namespace {

std::atomic<Desktop*> g_current{nullptr};

}  // namespace

Desktop::Desktop() : m_machine(std::make_unique<Machine>(m_journal)) {
    Desktop* expected = nullptr;
    if (!g_current.compare_exchange_strong(expected, this)) {
        std::fprintf(stderr, "zr::sim::Desktop: a simulated desktop is already installed\n");
        std::abort();
    }
}

Desktop::~Desktop() {
    g_current.store(nullptr);
}

Desktop& Desktop::Current() {
    Desktop* desktop = g_current.load();
    if (desktop == nullptr) {
        std::fprintf(stderr, "zr::sim::Desktop: no simulated desktop is installed\n");
        std::abort();
    }
    return *desktop;
}

Desktop* Desktop::TryCurrent() {
    return g_current.load();
}

DWORD Desktop::LastError() const {
    std::lock_guard lock(m_lastErrorMutex);
    auto found = m_lastErrors.find(std::this_thread::get_id());
    return found == m_lastErrors.end() ? ERROR_SUCCESS : found->second;
}

void Desktop::SetLastError(DWORD code) {
    std::lock_guard lock(m_lastErrorMutex);
    m_lastErrors[std::this_thread::get_id()] = code;
}

}  // namespace zr::sim

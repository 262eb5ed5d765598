// The simulated Windows desktop: one object per test or scenario, installed as the current
// platform for as long as it lives. It keeps real state (windows, queues, registry, files,
// processes, time) so that tests can assert what the program did to the machine.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Types.h"
#include "platform/sim/CryptoProviders.h"
#include "platform/sim/Journal.h"
#include "platform/sim/RuntimeRandom.h"

namespace zr::sim {

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The installed desktop; aborts with a message when none is installed, since every seam
    // call needs one.
    static Desktop& Current();
    static Desktop* TryCurrent();

    Journal& journal() { return m_journal; }

    // The calling thread's last-error code (GetLastError / SetLastError).
    DWORD LastError() const;
    void SetLastError(DWORD code);

    // --- Crypto contexts and the runtime's generator (CryptoApi.cpp, RandomNumbers.cpp) ------
    CryptoProviders& cryptoProviders() { return m_cryptoProviders; }
    RuntimeRandom& runtimeRandom() { return m_runtimeRandom; }

private:
    Journal m_journal;
    mutable std::mutex m_lastErrorMutex;
    std::map<std::thread::id, DWORD> m_lastErrors;

    // --- Crypto contexts and the runtime's generator ------------------------------------------
    CryptoProviders m_cryptoProviders;
    RuntimeRandom m_runtimeRandom;
};

}  // namespace zr::sim

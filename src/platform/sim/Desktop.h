// The simulated Windows desktop: one object per test or scenario, installed as the current
// platform for as long as it lives. It keeps real state (windows, queues, registry, files,
// processes, time) so that tests can assert what the program did to the machine.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Types.h"
#include "platform/sim/Journal.h"
#include "platform/sim/Machine.h"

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

    // --- The machine: registry, files, processes, modules, versions, time zone, runtime -------
    Machine& machine() { return *m_machine; }

private:
    Journal m_journal;
    mutable std::mutex m_lastErrorMutex;
    std::map<std::thread::id, DWORD> m_lastErrors;

    // --- The machine ----------------------------------------------------------------------------
    std::unique_ptr<Machine> m_machine;
};

}  // namespace zr::sim

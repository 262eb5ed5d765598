// Fixtures for the lockdown's tests: a fresh simulated desktop and a fresh set of process-wide
// tables per test, so no state leaks from one test into the next.
#pragma once

#include "common/ProcessWide.h"
#include "support/DesktopTest.h"

namespace zr::test {

// Clears the process-wide tables before and after a test.
class ProcessWideReset {
public:
    ProcessWideReset() { ResetProcessWide(); }
    ~ProcessWideReset() { ResetProcessWide(); }
    ProcessWideReset(const ProcessWideReset&) = delete;
    ProcessWideReset& operator=(const ProcessWideReset&) = delete;
};

class LockdownTest : public DesktopTest {
protected:
    LockdownTest() = default;
    explicit LockdownTest(const sim::DesktopOptions& options) : DesktopTest(options) {}

private:
    ProcessWideReset m_reset;
};

// With the default machine: the taskbar and other applications' windows.
class LockdownMachineTest : public LockdownTest {
protected:
    LockdownMachineTest() : LockdownTest(sim::DesktopOptions{}) {}
};

}  // namespace zr::test

// Entry to the simulated desktop from a seam function: takes the desktop-wide baton for the
// call, attaches the calling thread, and names the call for the journal.
#pragma once

#include <stdexcept>

#include "platform/sim/Desktop.h"
#include "platform/sim/SimThread.h"

namespace zr::sim {

// What a seam function named in the machine's throwing calls throws: an error the program did
// not expect, as a COM error or a failed allocation would come.
class InjectedFault : public std::runtime_error {
public:
    explicit InjectedFault(const std::string& call)
        : std::runtime_error("injected fault in " + call) {}
};

class SeamCall {
public:
    // Throws InjectedFault for a call the machine's facts name as throwing.
    explicit SeamCall(const char* name);
    ~SeamCall();
    SeamCall(const SeamCall&) = delete;
    SeamCall& operator=(const SeamCall&) = delete;

    Desktop& desktop() { return m_desktop; }
    SimThread& thread() { return *m_thread; }

    // Sets the calling thread's last error and returns `result`, for one-line failures.
    template <typename T>
    T Fail(DWORD error, T result) {
        m_desktop.SetLastError(error);
        return result;
    }

    // The innermost seam call being served on this real thread ("" outside any).
    static const char* CurrentName();

private:
    Desktop& m_desktop;
    SimThread* m_thread;
};

}  // namespace zr::sim

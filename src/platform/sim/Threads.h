// The simulated threads. A real thread gets a simulated thread id the first time it calls the
// seam; a thread of another process exists as soon as that process has a window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/sim/SimThread.h"

namespace zr::sim {

class Threads {
public:
    explicit Threads(std::uint64_t desktopSerial, DWORD programProcessId);

    // The calling thread, attached on first use; while a foreign window's behaviour runs inline
    // this is that window's thread.
    SimThread& Current();
    SimThread* Find(DWORD id);
    // The thread of another process's windows, created on first use.
    SimThread& ForeignThreadOf(DWORD processId);
    // The timer queue's thread exists before its real thread runs, so that the scheduler sees
    // its work from the start; the real thread binds itself to it.
    SimThread& CreateTimerThread();
    // A thread the program starts (CreateThread) exists before its real thread runs, for the
    // same reason; the real thread binds itself to it.
    SimThread& CreateProgramThread();
    void BindCallingThread(const SimThread& thread);
    // The calling real thread ended.
    void MarkExited(DWORD id);

    std::vector<SimThread*> All();
    DWORD ProgramProcessId() const { return m_programProcessId; }

    // Runs code as another simulated thread (a foreign window's) on the calling real thread.
    class Impersonation {
    public:
        Impersonation(Threads& threads, const SimThread& thread);
        ~Impersonation();
        Impersonation(const Impersonation&) = delete;
        Impersonation& operator=(const Impersonation&) = delete;
    };

    // Called from a real thread's end: marks it exited in the installed desktop.
    static void OnRealThreadExit();

private:
    SimThread& Create(SimThread::Kind kind, DWORD processId);
    SimThread& AttachCallingThread(SimThread::Kind kind);

    std::uint64_t m_serial;
    DWORD m_programProcessId;
    DWORD m_nextId = 0x1A04;
    std::map<DWORD, std::unique_ptr<SimThread>> m_threads;
    std::map<DWORD, DWORD> m_foreignByProcess;
};

}  // namespace zr::sim

// The processes running on the machine, the program's own among them: ids, image paths,
// sessions and the rights others may open them with. Processes can be started (a task manager
// brought up by a test) and end when terminated; whoever owns their windows hears about it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/sim/MachineFacts.h"

namespace zr::sim {

// The file name of an image path: "C:\Windows\notepad.exe" -> "notepad.exe".
std::string ImageFileName(const std::string& imagePath);

class ProcessTable {
public:
    using TerminationListener = std::function<void(DWORD processId)>;

    // The processes of the facts, and the program itself in the program's session.
    void Populate(const MachineFacts& facts);

    // Starts a process; a process id of 0 picks a free one. Returns the id.
    DWORD Start(ProcessFacts process);
    std::optional<ProcessFacts> Find(DWORD processId) const;
    std::vector<ProcessFacts> All() const;  // in ascending process id
    // Ends a process: it leaves the table and the listeners hear of it (outside the table's
    // lock, so that they may call back into the machine). False when it was not running.
    bool Terminate(DWORD processId);
    // Called for every process that ends, e.g. by the window manager to destroy its windows.
    void AddTerminationListener(TerminationListener listener);

private:
    mutable std::mutex m_mutex;
    std::map<DWORD, ProcessFacts> m_processes;
    std::vector<TerminationListener> m_listeners;
    DWORD m_nextProcessId = 6000;
};

}  // namespace zr::sim

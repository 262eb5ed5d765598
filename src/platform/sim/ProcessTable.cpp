#include "platform/sim/ProcessTable.h"

namespace zr::sim {

std::string ImageFileName(const std::string& imagePath) {
    const std::size_t slash = imagePath.find_last_of("\\/");
    return slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
}

void ProcessTable::Populate(const MachineFacts& facts) {
    std::lock_guard lock(m_mutex);
    for (const ProcessFacts& process : facts.processes) {
        m_processes[process.processId] = process;
    }
    const ProgramFacts& program = facts.program;
    m_processes[program.processId] = {program.processId,
                                      program.parentProcessId,
                                      program.imagePath,
                                      facts.session.sessionId,
                                      12,
                                      0};
}

DWORD ProcessTable::Start(ProcessFacts process) {
    std::lock_guard lock(m_mutex);
    if (process.processId == 0) {
        while (m_processes.count(m_nextProcessId) != 0) {
            m_nextProcessId += 4;  // process ids are multiples of four, as on Windows
        }
        process.processId = m_nextProcessId;
        m_nextProcessId += 4;
    }
    const DWORD id = process.processId;
    m_processes[id] = std::move(process);
    return id;
}

std::optional<ProcessFacts> ProcessTable::Find(DWORD processId) const {
    std::lock_guard lock(m_mutex);
    auto found = m_processes.find(processId);
    if (found == m_processes.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<ProcessFacts> ProcessTable::All() const {
    std::lock_guard lock(m_mutex);
    std::vector<ProcessFacts> all;
    all.reserve(m_processes.size());
    for (const auto& [id, process] : m_processes) {
        all.push_back(process);
    }
    return all;
}

bool ProcessTable::Terminate(DWORD processId) {
    std::vector<TerminationListener> listeners;
    {
        std::lock_guard lock(m_mutex);
        if (m_processes.erase(processId) == 0) {
            return false;
        }
        listeners = m_listeners;
    }
    for (const TerminationListener& listener : listeners) {
        listener(processId);
    }
    return true;
}

void ProcessTable::AddTerminationListener(TerminationListener listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.push_back(std::move(listener));
}

}  // namespace zr::sim

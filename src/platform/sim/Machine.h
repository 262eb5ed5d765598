// The machine under the simulated desktop: its facts and the parts of Windows that keep machine
// state (registry, files, processes, modules, allocations) or report on the machine (versions,
// time, sessions, locale, the processor). One per desktop; nothing survives it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sim/FileSystem.h"
#include "platform/sim/Journal.h"
#include "platform/sim/KernelHandles.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/VirtualTime.h"

namespace zr::sim {

class Machine {
public:
    explicit Machine(Journal& journal);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    MachineFacts& facts() { return m_facts; }
    const MachineFacts& facts() const { return m_facts; }

    // The wall clock. Tests advance it until the desktop's virtual clock replaces it.
    VirtualTime& virtualTime() { return m_virtualTime; }
    // "Now" for every part of the machine: UTC milliseconds since 1970.
    std::int64_t UtcNowMilliseconds() const;
    // Journals a change the program made to the machine.
    void RecordChange(std::string call, std::string target, std::string before, std::string after);

    // Each part is set up from the facts when it is first used.
    RegistryStore& registry();
    FileSystem& files() { return m_files; }
    KernelHandles& handles() { return m_handles; }

private:
    Journal& m_journal;
    MachineFacts m_facts;
    VirtualTime m_virtualTime;
    std::once_flag m_registrySetUp;
    std::unique_ptr<RegistryStore> m_registry;
    FileSystem m_files;
    KernelHandles m_handles;
};

}  // namespace zr::sim

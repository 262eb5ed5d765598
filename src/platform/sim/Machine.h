// The machine under the simulated desktop: its facts and the parts of Windows that keep machine
// state (registry, files, processes, modules, allocations, internet handles) or report on the
// machine (versions, time, sessions, locale, the processor). One per desktop; nothing survives it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sim/AccessibleObjects.h"
#include "platform/sim/ComApartments.h"
#include "platform/sim/FileSystem.h"
#include "platform/sim/Journal.h"
#include "platform/sim/KernelHandles.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/ModuleTable.h"
#include "platform/sim/ProcessTable.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/RuntimeLocale.h"
#include "platform/sim/ShellLaunches.h"
#include "platform/sim/TrackedMemory.h"

namespace zr::sim {

class InternetHandles;
class VirtualClock;

class Machine {
public:
    explicit Machine(Journal& journal);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    MachineFacts& facts() { return m_facts; }
    const MachineFacts& facts() const { return m_facts; }

    // The desktop's virtual clock, the machine's wall clock; until it is given, the machine
    // stands at the clock's default start.
    void UseClock(const VirtualClock& clock) { m_clock = &clock; }
    // "Now" for every part of the machine: UTC milliseconds since 1970.
    std::int64_t UtcNowMilliseconds() const;
    // Virtual milliseconds since the desktop started, as the journal stamps its entries.
    std::int64_t ElapsedMilliseconds() const;
    // Journals a change the program made to the machine.
    void RecordChange(std::string call, std::string target, std::string before, std::string after);

    // Each part is set up from the facts when it is first used.
    RegistryStore& registry();
    ProcessTable& processes();
    // Hears of every process that ends; may be added before the process table is first used.
    void AddTerminationListener(std::function<void(DWORD processId)> listener);
    FileSystem& files() { return m_files; }
    KernelHandles& handles() { return m_handles; }
    ModuleTable& modules() { return m_modules; }
    AccessibleObjects& accessibleObjects() { return m_accessibleObjects; }
    TrackedMemory& localMemory() { return m_localMemory; }      // LocalFree
    TrackedMemory& sessionMemory() { return m_sessionMemory; }  // WTSFreeMemory
    RuntimeLocale& runtimeLocale() { return m_runtimeLocale; }
    ShellLaunches& shellLaunches() { return m_shellLaunches; }
    ComApartments& comApartments() { return m_comApartments; }
    InternetHandles& internet() { return *m_internet; }  // sessions, connections, requests

    // The process a handle stands for and the rights it carries; the pseudo handle of the
    // current process has them all.
    std::optional<ProcessHandle> ProcessFor(HANDLE handle);

private:
    struct ClockReading {
        std::int64_t startUnixMilliseconds;  // when the desktop started, UTC
        std::int64_t elapsedMilliseconds;    // virtual time since then
    };
    ClockReading ReadClock() const;

    Journal& m_journal;
    MachineFacts m_facts;
    const VirtualClock* m_clock = nullptr;
    std::once_flag m_registrySetUp;
    std::unique_ptr<RegistryStore> m_registry;
    std::once_flag m_processesSetUp;
    ProcessTable m_processes;
    FileSystem m_files;
    KernelHandles m_handles;
    ModuleTable m_modules;
    AccessibleObjects m_accessibleObjects;
    TrackedMemory m_localMemory;
    TrackedMemory m_sessionMemory;
    RuntimeLocale m_runtimeLocale;
    ShellLaunches m_shellLaunches;
    ComApartments m_comApartments;
    std::unique_ptr<InternetHandles> m_internet;
};

}  // namespace zr::sim

#include "platform/sim/Machine.h"

#include "platform/Registry.h"
#include "platform/sim/InternetHandles.h"
#include "platform/sim/RegistryDefaults.h"
#include "platform/sim/VirtualClock.h"

namespace zr::sim {

Machine::Machine(Journal& journal)
    : m_journal(journal),
      m_registry(std::make_unique<RegistryStore>(
          [this](std::string call, std::string target, std::string before, std::string after) {
              RecordChange(std::move(call), std::move(target), std::move(before), std::move(after));
          })),
      m_files(m_facts),
      m_modules(m_facts),
      m_internet(std::make_unique<InternetHandles>()) {}

Machine::~Machine() = default;

Machine::ClockReading Machine::ReadClock() const {
    if (m_clock == nullptr) {
        return {VirtualClock{}.StartUnixMs(), 0};
    }
    return {m_clock->StartUnixMs(), m_clock->Now()};
}

std::int64_t Machine::UtcNowMilliseconds() const {
    const ClockReading clock = ReadClock();
    return clock.startUnixMilliseconds + clock.elapsedMilliseconds;
}

std::int64_t Machine::ElapsedMilliseconds() const {
    return ReadClock().elapsedMilliseconds;
}

void Machine::RecordChange(std::string call, std::string target, std::string before,
                           std::string after) {
    m_journal.Record(ElapsedMilliseconds(), std::move(call), std::move(target), std::move(before),
                     std::move(after));
}

RegistryStore& Machine::registry() {
    std::call_once(m_registrySetUp, [this] {
        InstallDefaultRegistry(*m_registry, m_facts);
        if (m_facts.standardUser) {
            // Without elevation every right to change the local machine's hive is refused.
            constexpr REGSAM kChangeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x00010000 |
                                             0x00040000 | 0x00080000;  // delete, DAC, owner
            m_registry->RefuseAccess(HKEY_LOCAL_MACHINE, "", kChangeRights);
        }
    });
    return *m_registry;
}

ProcessTable& Machine::processes() {
    std::call_once(m_processesSetUp, [this] { m_processes.Populate(m_facts); });
    return m_processes;
}

void Machine::AddTerminationListener(std::function<void(DWORD processId)> listener) {
    m_processes.AddTerminationListener(std::move(listener));
}

std::optional<ProcessHandle> Machine::ProcessFor(HANDLE handle) {
    if (reinterpret_cast<LONG_PTR>(handle) == -1) {
        return ProcessHandle{m_facts.program.processId, ~DWORD{0}};
    }
    std::optional<ProcessHandle> process;
    m_handles.With<ProcessHandle>(handle,
                                  [&process](const ProcessHandle& opened) { process = opened; });
    return process;
}

}  // namespace zr::sim

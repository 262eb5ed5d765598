#include "platform/sim/Machine.h"

#include "platform/sim/RegistryDefaults.h"

namespace zr::sim {

Machine::Machine(Journal& journal)
    : m_journal(journal),
      m_registry(std::make_unique<RegistryStore>(
          [this](std::string call, std::string target, std::string before, std::string after) {
              RecordChange(std::move(call), std::move(target), std::move(before), std::move(after));
          })),
      m_files(m_facts) {}

Machine::~Machine() = default;

// The one place that reads the time; it becomes the desktop's virtual clock when that lands.
std::int64_t Machine::UtcNowMilliseconds() const {
    return m_virtualTime.NowUnixMilliseconds();
}

void Machine::RecordChange(std::string call, std::string target, std::string before,
                           std::string after) {
    m_journal.Record(m_virtualTime.ElapsedMilliseconds(), std::move(call), std::move(target),
                     std::move(before), std::move(after));
}

RegistryStore& Machine::registry() {
    std::call_once(m_registrySetUp, [this] { InstallDefaultRegistry(*m_registry, m_facts); });
    return *m_registry;
}

}  // namespace zr::sim

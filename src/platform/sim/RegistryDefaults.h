// The registry content of a freshly installed machine, from its facts.
#pragma once

#include "platform/sim/MachineFacts.h"
#include "platform/sim/RegistryStore.h"

namespace zr::sim {

void InstallDefaultRegistry(RegistryStore& registry, const MachineFacts& facts);

}  // namespace zr::sim

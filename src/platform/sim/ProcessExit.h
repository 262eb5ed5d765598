// How ExitProcess ends the simulated program: by throwing zr::ProcessExit (platform/ProcessExit.h)
// up to whoever runs the program (a test or the scenario runner), which catches it and reads the
// exit code. The program's own code names it without the simulation's namespace, since it must
// let it pass on every platform.
#pragma once

#include "platform/ProcessExit.h"

namespace zr::sim {

using ProcessExit = zr::ProcessExit;

}  // namespace zr::sim

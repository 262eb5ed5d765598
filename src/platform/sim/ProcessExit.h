// How ExitProcess ends the simulated program: by throwing this value up to whoever runs the
// program (a test or the scenario runner), which catches it and reads the exit code.
//
// It deliberately does not derive from std::exception, so that the program's own
// catch (const std::exception&) handlers cannot take it for a failure of their own. Code of the
// program must never swallow it: a catch (...) that does not rethrow would turn the end of the
// process into a program that goes on running.
#pragma once

#include "platform/Types.h"

namespace zr::sim {

struct ProcessExit {
    UINT exitCode;
};

}  // namespace zr::sim

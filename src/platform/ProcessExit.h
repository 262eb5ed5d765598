// The end of the process where ExitProcess cannot really end it: the simulated desktop runs the
// program inside a test or a scenario, so ExitProcess throws this value up to whoever runs the
// program, which reads the exit code. On Windows ExitProcess never returns and nothing is thrown.
//
// It does not derive from std::exception, so that the program's own handlers for standard
// exceptions cannot take it for a failure of theirs. A handler that catches everything must let
// it pass, or the end of the process would turn into a program that goes on running:
//
//     catch (const ProcessExit&) { throw; }
//     catch (...) { ... }
#pragma once

#include "platform/Types.h"

namespace zr {

struct ProcessExit {
    UINT exitCode;
};

}  // namespace zr

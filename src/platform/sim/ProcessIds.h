// Process ids of the simulated machine, in one place until the machine's process table names
// them: the program itself, the system that owns the desktop window, and the other
// applications whose windows the default machine shows.
#pragma once

#include "platform/Types.h"

namespace zr::sim {

inline constexpr DWORD kSystemProcessId = 4;
inline constexpr DWORD kExplorerProcessId = 1000;
inline constexpr DWORD kTextEditorProcessId = 2000;
inline constexpr DWORD kMailClientProcessId = 2100;
inline constexpr DWORD kCalculatorProcessId = 2200;
inline constexpr DWORD kToolProcessId = 2300;
inline constexpr DWORD kProgramProcessId = 4242;

}  // namespace zr::sim

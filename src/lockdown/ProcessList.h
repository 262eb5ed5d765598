// The names of the running processes, lower-cased, as the start-up process check reads them: the
// whole machine from the local console, or only the own session's processes in a remote session.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr {

// One running process: its id and its lower-cased image file name.
struct RunningProcess {
    DWORD id = 0;
    std::string name;
};

// Every process of the machine, in snapshot order; empty when no snapshot can be taken.
std::vector<RunningProcess> SnapshotLocalProcesses();

// The processes of session `sessionId`, in the order the terminal server lists them; empty when
// the enumeration fails.
std::vector<RunningProcess> EnumerateSessionProcesses(DWORD sessionId);

// Every process of the machine, sorted ignoring case, each name once. Empty when no snapshot
// can be taken.
std::vector<std::string> ListLocalProcesses();

// The processes of session `sessionId`, in the order the terminal server lists them; a name
// running twice is listed twice. Empty when the enumeration fails.
std::vector<std::string> ListSessionProcesses(DWORD sessionId);

// Sorts ignoring case and drops repeated names, in passes over neighbouring pairs until one
// pass swaps nothing.
void SortRemovingDuplicates(std::vector<std::string>& names);

}  // namespace zr

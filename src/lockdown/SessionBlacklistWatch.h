// Blacklisted programs started after the start-up check: the process watch looks for them
// during the session and ends them, as it ends the task manager.
#pragma once

#include <set>

#include "platform/Types.h"

namespace zr {

class DiagnosticLog;
class ProcessBlacklistTable;

// Lists the running processes as the start-up check does (the own session's only in a remote
// session) and ends every blacklisted one not met before. Each is logged once, with whether it
// could be ended; one that could not keeps running, and the watch keeps its windows hidden.
// `known` holds the blacklisted processes met so far that are still listed, and is updated; a
// process id that leaves the list and comes back is a new process. `log` may be null.
void EndBlacklistedProcesses(const ProcessBlacklistTable& table, const DiagnosticLog* log,
                             std::set<DWORD>& known);

}  // namespace zr

#include "lockdown/SessionBlacklistWatch.h"

#include <string>
#include <utility>
#include <vector>

#include "common/DiagnosticLog.h"
#include "common/FormatText.h"
#include "common/ProcessBlacklist.h"
#include "lockdown/ProcessBlacklistTable.h"
#include "lockdown/ProcessList.h"
#include "lockdown/ProcessTermination.h"
#include "lockdown/RemoteSession.h"
#include "platform/Kernel.h"

namespace zr {
namespace {

std::vector<RunningProcess> RunningProcesses() {
    // Another user's session on a terminal server is not the candidate's to end.
    return IsRemoteSession() ? EnumerateSessionProcesses(SessionId()) : SnapshotLocalProcesses();
}

void Report(const DiagnosticLog* log, const RunningProcess& process, DWORD error) {
    if (log == nullptr) {
        return;
    }
    const auto id = static_cast<unsigned long>(process.id);
    log->Write(error == ERROR_SUCCESS
                   ? FormatText("Process %s is blacklisted: started during the session, process "
                                "%lu ended",
                                process.name.c_str(), id)
                   : FormatText("Process %s is blacklisted: started during the session, process "
                                "%lu left running: it could not be ended (%s); its windows are "
                                "kept hidden",
                                process.name.c_str(), id, DescribeEndFailure(error).c_str()),
               LogStamp::UtcTime);
}

}  // namespace

void EndBlacklistedProcesses(const ProcessBlacklistTable& table, const DiagnosticLog* log,
                             std::set<DWORD>& known) {
    const DWORD self = GetCurrentProcessId();
    std::set<DWORD> listed;
    BlacklistMatch match;
    for (const RunningProcess& process : RunningProcesses()) {
        if (process.id == self || !table.Find(process.name, match)) {
            continue;
        }
        listed.insert(process.id);
        if (known.contains(process.id)) {
            continue;  // ended already and on its way out, or one that cannot be ended
        }
        Report(log, process, EndProcessById(process.id));
    }
    known = std::move(listed);
}

}  // namespace zr

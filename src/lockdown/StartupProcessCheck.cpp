#include "lockdown/StartupProcessCheck.h"

#include <vector>

#include "common/DiagnosticLog.h"
#include "common/FormatText.h"
#include "common/Md5.h"
#include "common/ProcessWide.h"
#include "common/ResourceString.h"
#include "common/TextCase.h"
#include "lockdown/ProcessBlacklistTable.h"
#include "lockdown/ProcessList.h"
#include "lockdown/RemoteSession.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

std::vector<std::string> RunningProcessNames(const DiagnosticLog& log) {
    if (!IsRemoteSession()) {
        return ListLocalProcesses();
    }
    const std::string user = SessionUserName();
    const DWORD session = SessionId();
    // The one stamped record of several lines; its breaks are the program's own.
    log.WriteLines(FormatText("This application is running as a remote session\nUser name : %s, "
                              "Session ID : %d\n\n",
                              user.c_str(), static_cast<int>(session)),
                   LogStamp::UtcTime);
    return ListSessionProcesses(session);
}

}  // namespace

std::string BlockingApplicationHelpAddress(const std::string& imageName) {
    return FormatText("%s%s%s", LoadResourceString(resources::IDS_HELP_SERVER_ADDRESS).c_str(),
                      Md5Text(LowerCase(imageName)).c_str(), ".html");
}

bool RunStartupProcessCheck(const ProcessBlacklistTable& table, const DiagnosticLog& log,
                            const ShowBlockingDialog& showBlockingDialog) {
    bool passed = true;
    for (const std::string& name : RunningProcessNames(log)) {
        if (!table.Contains(name)) {
            continue;
        }
        log.Write(FormatText("Process %s is blacklisted", name.c_str()), LogStamp::UtcTime);
        const BlacklistMatch match = ProcessWide().blacklistMatch;
        showBlockingDialog(match.displayName, BlockingApplicationHelpAddress(match.imageName));
        passed = false;
    }
    return passed;
}

}  // namespace zr

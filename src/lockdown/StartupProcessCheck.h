// The start-up process check: every running process is looked up in the blacklist, and each
// blacklisted application found is named to the candidate in a blocking dialog with a help page.
#pragma once

#include <functional>
#include <string>

namespace zr {

class DiagnosticLog;
class ProcessBlacklistTable;

// Shows the blocking dialog for one application and returns when the candidate has closed it.
using ShowBlockingDialog =
    std::function<void(const std::string& displayName, const std::string& helpAddress)>;

// True when no blacklisted application runs; false after one dialog per blacklisted name found.
// In a remote session only the session's own processes count, and the session is logged.
bool RunStartupProcessCheck(const ProcessBlacklistTable& table, const DiagnosticLog& log,
                            const ShowBlockingDialog& showBlockingDialog);

// The help page on closing a blacklisted application: the help server's address, the MD5 text
// of the lower-cased image name and ".html".
std::string BlockingApplicationHelpAddress(const std::string& imageName);

}  // namespace zr

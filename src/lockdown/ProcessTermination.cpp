#include "lockdown/ProcessTermination.h"

#include "common/FormatText.h"
#include "platform/Kernel.h"

namespace zr {

DWORD EndProcessById(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (process == nullptr) {
        return GetLastError();
    }
    const DWORD error = TerminateProcess(process, 0) ? ERROR_SUCCESS : GetLastError();
    CloseHandle(process);
    return error;
}

std::string DescribeEndFailure(DWORD error) {
    // A program without elevation may not end one that runs elevated (the task manager
    // elevates itself for a standard user).
    return FormatText("error %lu%s", static_cast<unsigned long>(error),
                      error == ERROR_ACCESS_DENIED ? ", it runs with administrator rights" : "");
}

}  // namespace zr

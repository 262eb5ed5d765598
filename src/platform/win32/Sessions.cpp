// Terminal-services sessions (wtsapi32).
#include "platform/Sessions.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

// The information classes carry Windows' own numbers (checked with the other constants).
BOOL WTSQuerySessionInformationA(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass,
                                 LPSTR* buffer, DWORD* bytesReturned) {
    return ::WTSQuerySessionInformationA(server, sessionId,
                                         static_cast<::WTS_INFO_CLASS>(infoClass), buffer,
                                         ToWindows(bytesReturned));
}

BOOL WTSEnumerateProcessesA(HANDLE server, DWORD reserved, DWORD version,
                            WTS_PROCESS_INFOA** processes, DWORD* count) {
    return ::WTSEnumerateProcessesA(server, reserved, version, ToWindows(processes),
                                    ToWindows(count));
}

void WTSFreeMemory(PVOID memory) {
    ::WTSFreeMemory(memory);
}

}  // namespace zr

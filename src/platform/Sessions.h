// Terminal-services sessions (wtsapi32).
#pragma once

#include "platform/Types.h"

namespace zr {

inline HANDLE const WTS_CURRENT_SERVER_HANDLE = nullptr;
inline constexpr DWORD WTS_CURRENT_SESSION = 0xFFFFFFFF;

enum WTS_INFO_CLASS : int {
    WTSInitialProgram = 0,
    WTSApplicationName = 1,
    WTSWorkingDirectory = 2,
    WTSOEMId = 3,
    WTSSessionId = 4,
    WTSUserName = 5,
    WTSWinStationName = 6,
    WTSDomainName = 7,
};

struct WTS_PROCESS_INFOA {
    DWORD SessionId;
    DWORD ProcessId;
    LPSTR pProcessName;
    PVOID pUserSid;
};

BOOL WTSQuerySessionInformationA(HANDLE server, DWORD sessionId, WTS_INFO_CLASS infoClass,
                                 LPSTR* buffer, DWORD* bytesReturned);
BOOL WTSEnumerateProcessesA(HANDLE server, DWORD reserved, DWORD version,
                            WTS_PROCESS_INFOA** processes, DWORD* count);
void WTSFreeMemory(PVOID memory);

}  // namespace zr

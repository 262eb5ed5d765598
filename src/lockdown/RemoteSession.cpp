#include "lockdown/RemoteSession.h"

#include <cstring>
#include <string_view>

#include "platform/Sessions.h"
#include "platform/User.h"

namespace zr {
namespace {

// The session's buffer for `infoClass`, or null; the caller frees it.
LPSTR QueryCurrentSession(WTS_INFO_CLASS infoClass, DWORD& bytes) {
    LPSTR buffer = nullptr;
    bytes = 0;
    if (!WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, infoClass,
                                     &buffer, &bytes)) {
        return nullptr;
    }
    return buffer;
}

}  // namespace

bool IsRemoteSession() {
    return GetSystemMetrics(SM_REMOTESESSION) != 0;
}

std::string SessionUserName() {
    DWORD bytes = 0;
    const LPSTR buffer = QueryCurrentSession(WTSUserName, bytes);
    if (buffer == nullptr) {
        return {};
    }
    const std::string_view text(buffer, bytes);
    std::string name(text.substr(0, text.find('\0')));
    WTSFreeMemory(buffer);
    return name;
}

DWORD SessionId() {
    DWORD bytes = 0;
    const LPSTR buffer = QueryCurrentSession(WTSSessionId, bytes);
    if (buffer == nullptr) {
        return 0;
    }
    DWORD id = 0;
    if (bytes >= sizeof id) {
        std::memcpy(&id, buffer, sizeof id);
    }
    WTSFreeMemory(buffer);
    return id;
}

}  // namespace zr

// The internet functions (wininet).
#include "platform/Internet.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

DWORD InternetAttemptConnect(DWORD reserved) {
    return ::InternetAttemptConnect(reserved);
}

BOOL InternetCheckConnectionA(LPCSTR url, DWORD flags, DWORD reserved) {
    return ::InternetCheckConnectionA(url, flags, reserved);
}

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass,
                        DWORD flags) {
    return ::InternetOpenA(agent, accessType, proxy, proxyBypass, flags);
}

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort,
                           LPCSTR userName, LPCSTR password, DWORD service, DWORD flags,
                           DWORD_PTR context) {
    return ::InternetConnectA(internet, serverName, serverPort, userName, password, service, flags,
                              context);
}

HINTERNET HttpOpenRequestA(HINTERNET connect, LPCSTR verb, LPCSTR objectName, LPCSTR version,
                           LPCSTR referrer, LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context) {
    return ::HttpOpenRequestA(connect, verb, objectName, version, referrer, acceptTypes, flags,
                              context);
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
    return ::HttpSendRequestA(request, headers, headersLength, optional, optionalLength);
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength,
                    DWORD* index) {
    return ::HttpQueryInfoA(request, infoLevel, buffer, ToWindows(bufferLength), ToWindows(index));
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD toRead, DWORD* read) {
    return ::InternetReadFile(file, buffer, toRead, ToWindows(read));
}

BOOL InternetCloseHandle(HINTERNET internet) {
    return ::InternetCloseHandle(internet);
}

}  // namespace zr

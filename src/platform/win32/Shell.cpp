// The shell (shell32), the engine's user agent (urlmon) and the component runtime (ole32).
#include "platform/Shell.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::FromWindows;
using win32::ToWindows;

HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand) {
    return FromWindows<HINSTANCE>(
        ::ShellExecuteA(ToWindows(owner), operation, file, parameters, directory, showCommand));
}

HRESULT ObtainUserAgentString(DWORD option, LPSTR buffer, DWORD* size) {
    return ::ObtainUserAgentString(option, buffer, ToWindows(size));
}

HRESULT CoInitialize(LPVOID reserved) {
    return ::CoInitialize(reserved);
}

void CoUninitialize() {
    ::CoUninitialize();
}

}  // namespace zr

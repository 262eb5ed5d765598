// The shell (shell32), the engine's user agent (urlmon) and the component runtime (ole32).
#pragma once

#include "platform/Types.h"

namespace zr {

// Returns a value above 32 on success, as on Windows.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand);

HRESULT ObtainUserAgentString(DWORD option, LPSTR buffer, DWORD* size);

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Entry point of the accessibility library (oleacc), reached through GetProcAddress: turns the
// answer to the registered "WM_HTML_GETOBJECT" message into the document object it stands for.
using ObjectFromLresultProc = HRESULT (*)(LRESULT result, const IID& iid, WPARAM wParam,
                                          void** object);

}  // namespace zr

// The entry points of the simulated libraries, handed out by GetProcAddress. Their types are
// those the seam declares for them (Kernel.h, Shell.h).
#pragma once

#include "platform/Kernel.h"
#include "platform/Shell.h"

namespace zr::sim::exports {

// psapi.dll
BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD size, DWORD* needed);
DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size);
DWORD GetProcessImageFileNameA(HANDLE process, LPSTR name, DWORD size);
// shdocvw.dll
HRESULT DllGetVersion(DLLVERSIONINFO* info);
// oleacc.dll
HRESULT ObjectFromLresult(LRESULT result, const IID& iid, WPARAM wParam, void** object);

}  // namespace zr::sim::exports

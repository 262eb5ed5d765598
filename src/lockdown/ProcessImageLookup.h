// Which executable a process runs: the image path of a process id, through the process-status
// library loaded at run time. The main view owns one; the process watch asks it on every tick.
#pragma once

#include "platform/Kernel.h"

namespace zr {

class ProcessImageLookup {
public:
    // Loads the library and looks its three entry points up; any of them may be missing.
    ProcessImageLookup();
    virtual ~ProcessImageLookup();
    ProcessImageLookup(const ProcessImageLookup&) = delete;
    ProcessImageLookup& operator=(const ProcessImageLookup&) = delete;

    // Fills `buffer` (`size` characters) with the image path of `processId`, or leaves it empty,
    // and returns the open process handle (the caller closes it) or null.
    virtual HANDLE ImageNameOf(DWORD processId, LPSTR buffer, DWORD size) const;

private:
    HMODULE m_library = nullptr;
    EnumProcessModulesProc m_enumProcessModules = nullptr;
    GetModuleFileNameExAProc m_getModuleFileNameEx = nullptr;
    GetProcessImageFileNameAProc m_getProcessImageFileName = nullptr;
};

}  // namespace zr

// Modules in the seam (kernel32): the program's image and the libraries it loads at run time.
#include <cstring>
#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {
namespace {

sim::ModuleTable& Modules() {
    return sim::Desktop::Current().machine().modules();
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) {
        return Modules().ProgramModule();
    }
    const HMODULE module = Modules().Loaded(moduleName);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return module;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    const std::optional<std::string> path = Modules().Path(module);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path that does not fit is cut, still terminated, and the whole size is answered.
    if (path->size() >= size) {
        std::memcpy(buffer, path->data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path->c_str(), path->size() + 1);
    return static_cast<DWORD>(path->size());
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    const HMODULE module = Modules().Load(fileName, &error);
    if (module == nullptr) {
        SetLastError(error);
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Entry points are looked up by name only; ordinals are not simulated.
    if (procName == nullptr || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    const FARPROC address = Modules().Export(module, procName, &error);
    if (address == nullptr) {
        SetLastError(error);
    }
    return address;
}

BOOL FreeLibrary(HMODULE module) {
    if (!Modules().Free(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

}  // namespace zr

// The entry points of the simulated libraries: the process-status functions (psapi.dll), the
// engine shell library's version (shdocvw.dll) and the accessibility library's
// ObjectFromLresult (oleacc.dll).
#include "platform/sim/SimulatedExports.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/Desktop.h"
#include "platform/sim/HandleValues.h"
#include "platform/sim/Machine.h"

namespace zr::sim::exports {
namespace {

// The size of one module handle in the caller's array.
constexpr std::size_t kModuleHandleSize = sizeof(ULONG_PTR);
static_assert(sizeof(HMODULE) == kModuleHandleSize);  // NOLINT(bugprone-sizeof-expression)
constexpr DWORD kReadModulesAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
constexpr DWORD kDllVersionPlatformNt = 2;
constexpr DWORD kDllVersionInfo2Size = 32;
// Where other processes' images are mapped.
constexpr ULONG_PTR kForeignImageBase = 0x7FF600000000;

struct OpenedProcess {
    ProcessHandle handle;
    ProcessFacts process;
};

// The process behind a handle that carries one of `anyOf` (all of `allOf`), or the error.
std::optional<OpenedProcess> Open(HANDLE handle, DWORD allOf, DWORD anyOf, DWORD& error) {
    Machine& machine = Desktop::Current().machine();
    const std::optional<ProcessHandle> opened = machine.ProcessFor(handle);
    const std::optional<ProcessFacts> process =
        opened ? machine.processes().Find(opened->processId) : std::nullopt;
    if (!opened || !process) {
        error = ERROR_INVALID_HANDLE;
        return std::nullopt;
    }
    if ((opened->access & allOf) != allOf || (anyOf != 0 && (opened->access & anyOf) == 0)) {
        error = ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    return OpenedProcess{*opened, *process};
}

bool IsProgram(const ProcessFacts& process) {
    return process.processId == Desktop::Current().machine().facts().program.processId;
}

std::vector<HMODULE> ModulesOf(const ProcessFacts& process) {
    if (IsProgram(process)) {
        return Desktop::Current().machine().modules().ProgramModules();
    }
    return {HandleFromValue<HMODULE>(kForeignImageBase +
                                     static_cast<ULONG_PTR>(process.processId) * 0x10000)};
}

bool HasImageFile(const ProcessFacts& process) {
    return process.imagePath.size() > 2 && process.imagePath[1] == ':';
}

// Copies a text, cut to the buffer and terminated; answers the characters copied.
DWORD CopyCut(const std::string& text, LPSTR buffer, DWORD size) {
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

}  // namespace

BOOL EnumProcessModules(HANDLE process, HMODULE* modules, DWORD size, DWORD* needed) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<OpenedProcess> opened = Open(process, kReadModulesAccess, 0, error);
    if (opened && !HasImageFile(opened->process)) {
        error = ERROR_PARTIAL_COPY;  // the system's own processes have no modules to read
    }
    if (error != ERROR_SUCCESS || needed == nullptr) {
        SetLastError(needed == nullptr ? ERROR_INVALID_PARAMETER : error);
        return FALSE;
    }
    const std::vector<HMODULE> all = ModulesOf(opened->process);
    *needed = static_cast<DWORD>(all.size() * kModuleHandleSize);
    const std::size_t fits = std::min<std::size_t>(all.size(), size / kModuleHandleSize);
    if (modules != nullptr) {
        std::copy_n(all.begin(), fits, modules);
    }
    return TRUE;
}

DWORD GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<OpenedProcess> opened = Open(process, kReadModulesAccess, 0, error);
    if (!opened) {
        SetLastError(error);
        return 0;
    }
    if (name == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::optional<std::string> path;
    if (IsProgram(opened->process)) {
        path = Desktop::Current().machine().modules().Path(module);
    } else if (module == nullptr || module == ModulesOf(opened->process).front()) {
        path = opened->process.imagePath;
    }
    if (!path || !HasImageFile(opened->process)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return CopyCut(*path, name, size);
}

DWORD GetProcessImageFileNameA(HANDLE process, LPSTR name, DWORD size) {
    DWORD error = ERROR_SUCCESS;
    const std::optional<OpenedProcess> opened =
        Open(process, 0, PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION, error);
    if (opened && !HasImageFile(opened->process)) {
        error = ERROR_INVALID_HANDLE;
    }
    if (!opened || error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    // The kernel names the file by its volume's device, not by its drive letter.
    const std::string devicePath =
        "\\Device\\HarddiskVolume2" + opened->process.imagePath.substr(2);
    if (name == nullptr || devicePath.size() >= size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(name, devicePath.c_str(), devicePath.size() + 1);
    return static_cast<DWORD>(devicePath.size());
}

HRESULT DllGetVersion(DLLVERSIONINFO* info) {
    if (info == nullptr ||
        (info->cbSize != sizeof(DLLVERSIONINFO) && info->cbSize != kDllVersionInfo2Size)) {
        return E_INVALIDARG;
    }
    const EngineVersionFacts& engine = Desktop::Current().machine().facts().engine;
    info->dwMajorVersion = engine.shellMajor;
    info->dwMinorVersion = engine.shellMinor;
    info->dwBuildNumber = engine.shellBuild;
    info->dwPlatformID = kDllVersionPlatformNt;
    return S_OK;
}

HRESULT ObjectFromLresult(LRESULT result, const IID& iid, WPARAM /*wParam*/, void** object) {
    return Desktop::Current().machine().accessibleObjects().ObjectFromLresult(result, iid, object);
}

}  // namespace zr::sim::exports

#include "lockdown/ProcessImageLookup.h"

#include <cstring>

namespace zr {
namespace {

constexpr DWORD kModuleListBytes = 4096;
constexpr DWORD kModuleHandleBytes = sizeof(ULONG_PTR);  // module handles are pointer-sized
constexpr DWORD kRetryDelayMs = 10;

template <typename Entry>
Entry EntryPoint(HMODULE library, LPCSTR name) {
    if (library == nullptr) {
        return nullptr;
    }
    return FunctionCast<Entry>(GetProcAddress(library, name));
}

}  // namespace

ProcessImageLookup::ProcessImageLookup()
    : m_library(LoadLibraryA("PSAPI.DLL")),
      m_enumProcessModules(EntryPoint<EnumProcessModulesProc>(m_library, "EnumProcessModules")),
      m_getModuleFileNameEx(
          EntryPoint<GetModuleFileNameExAProc>(m_library, "GetModuleFileNameExA")),
      m_getProcessImageFileName(
          EntryPoint<GetProcessImageFileNameAProc>(m_library, "GetProcessImageFileNameA")) {}

ProcessImageLookup::~ProcessImageLookup() {
    if (m_library != nullptr) {
        FreeLibrary(m_library);
    }
}

HANDLE ProcessImageLookup::ImageNameOf(DWORD processId, LPSTR buffer, DWORD size) const {
    if (IsBadStringPtrA(buffer, size)) {
        return nullptr;
    }
    std::memset(buffer, 0, size);
    if (m_enumProcessModules == nullptr || m_getModuleFileNameEx == nullptr) {
        return nullptr;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    }
    if (process == nullptr) {
        return nullptr;
    }
    if (m_getProcessImageFileName != nullptr) {
        m_getProcessImageFileName(process, buffer, size);
    }
    if (buffer[0] != '\0') {
        return process;
    }
    // Older systems lack the image-file entry: the first module's file is the executable.
    // Reading another process's modules needs the right to read its memory, which the query
    // handle above does not carry, so the modules are read through a handle of their own.
    Sleep(kRetryDelayMs);
    if (const HANDLE reader =
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)) {
        HMODULE modules[kModuleListBytes / kModuleHandleBytes] = {};
        DWORD needed = 0;
        if (m_enumProcessModules(reader, modules, kModuleListBytes, &needed) &&
            needed >= kModuleHandleBytes) {
            m_getModuleFileNameEx(reader, modules[0], buffer, size);
        }
        CloseHandle(reader);
    }
    return process;
}

}  // namespace zr

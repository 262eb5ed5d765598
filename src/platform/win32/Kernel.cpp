// Errors, the process and its modules, other processes, versions and the locale (kernel32,
// version).
#include "platform/Kernel.h"
#include "platform/win32/CallbackRepresentation.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::FromWindows;
using win32::ToWindows;

DWORD GetLastError() {
    return ::GetLastError();
}

void SetLastError(DWORD code) {
    ::SetLastError(code);
}

// `arguments` is always null here (the seam never uses inserts), which is what the SDK's
// va_list* means by "no arguments".
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, void* arguments) {
    return ::FormatMessageA(flags, source, messageId, languageId, buffer, size,
                            static_cast<va_list*>(arguments));
}

HLOCAL LocalFree(HLOCAL memory) {
    return ::LocalFree(memory);
}

void ExitProcess(UINT exitCode) {
    ::ExitProcess(exitCode);
}

DWORD GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

DWORD GetCurrentThreadId() {
    return ::GetCurrentThreadId();
}

HANDLE GetCurrentProcess() {
    return ::GetCurrentProcess();
}

LPSTR GetCommandLineA() {
    return ::GetCommandLineA();
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return FromWindows<HMODULE>(::GetModuleHandleA(moduleName));
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    return ::GetModuleFileNameA(ToWindows(module), buffer, size);
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    return FromWindows<HMODULE>(::LoadLibraryA(fileName));
}

// The caller casts the entry to its own declared type (the psapi, oleacc and shell entries the
// seam lists), as on Windows.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    return win32::CallbackFromWindows<FARPROC>(::GetProcAddress(ToWindows(module), procName));
}

BOOL FreeLibrary(HMODULE module) {
    return ::FreeLibrary(ToWindows(module));
}

BOOL IsBadStringPtrA(LPCSTR text, UINT_PTR maxLength) {
    return ::IsBadStringPtrA(text, maxLength);
}

HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
    return ::OpenProcess(access, inheritHandle, processId);
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, void* processAttributes,
                    void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation) {
    return ::CreateProcessA(
        applicationName, commandLine, static_cast<::LPSECURITY_ATTRIBUTES>(processAttributes),
        static_cast<::LPSECURITY_ATTRIBUTES>(threadAttributes), inheritHandles, creationFlags,
        environment, currentDirectory, ToWindows(startupInfo), ToWindows(processInformation));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    return ::TerminateProcess(process, exitCode);
}

BOOL CloseHandle(HANDLE handle) {
    return ::CloseHandle(handle);
}

HANDLE CreateThread(void* threadAttributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId) {
    ::DWORD id = 0;
    const HANDLE thread = ::CreateThread(
        static_cast<::LPSECURITY_ATTRIBUTES>(threadAttributes), stackSize,
        win32::CallbackToWindows<::LPTHREAD_START_ROUTINE>(start), parameter, creationFlags, &id);
    if (threadId != nullptr) {
        *threadId = id;
    }
    return thread;
}

HANDLE CreateEventA(void* eventAttributes, BOOL manualReset, BOOL initialState, LPCSTR name) {
    return ::CreateEventA(static_cast<::LPSECURITY_ATTRIBUTES>(eventAttributes), manualReset,
                          initialState, name);
}

BOOL SetEvent(HANDLE event) {
    return ::SetEvent(event);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return ::WaitForSingleObject(handle, milliseconds);
}

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    return ::CreateToolhelp32Snapshot(flags, processId);
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
    return ::Process32First(snapshot, ToWindows(entry));
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
    return ::Process32Next(snapshot, ToWindows(entry));
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    return ::GetVersionExA(ToWindows(info));
}

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle) {
    return ::GetFileVersionInfoSizeA(fileName, ToWindows(handle));
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD size, LPVOID data) {
    return ::GetFileVersionInfoA(fileName, handle, size, data);
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    return ::VerQueryValueA(block, subBlock, buffer, length);
}

int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR buffer, int size) {
    return ::GetLocaleInfoA(locale, type, buffer, size);
}

}  // namespace zr

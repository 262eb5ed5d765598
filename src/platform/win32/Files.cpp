// Files, folders and private profile files (kernel32).
#include "platform/Kernel.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

// The seam keeps security attributes and overlapped records opaque; callers pass null or the
// SDK's own record.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, void* security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    return ::CreateFileA(fileName, access, shareMode, static_cast<::SECURITY_ATTRIBUTES*>(security),
                         creationDisposition, flagsAndAttributes, templateFile);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped) {
    return ::ReadFile(file, buffer, toRead, ToWindows(read),
                      static_cast<::OVERLAPPED*>(overlapped));
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped) {
    return ::WriteFile(file, buffer, toWrite, ToWindows(written),
                       static_cast<::OVERLAPPED*>(overlapped));
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    return ::SetFilePointer(file, distance, ToWindows(distanceHigh), moveMethod);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    return ::GetFileSize(file, ToWindows(sizeHigh));
}

BOOL DeleteFileA(LPCSTR fileName) {
    return ::DeleteFileA(fileName);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    return ::GetFileAttributesA(fileName);
}

BOOL CreateDirectoryA(LPCSTR pathName, void* security) {
    return ::CreateDirectoryA(pathName, static_cast<::SECURITY_ATTRIBUTES*>(security));
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    return ::GetTempPathA(size, buffer);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
    return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    return ::WritePrivateProfileStringA(section, key, value, fileName);
}

}  // namespace zr

// The registry (advapi32).
#include "platform/Registry.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::ToWindows;

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, HKEY* result) {
    return ::RegOpenKeyA(ToWindows(key), subKey, ToWindows(result));
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result) {
    return ::RegOpenKeyExA(ToWindows(key), subKey, options, access, ToWindows(result));
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition) {
    return ::RegCreateKeyExA(ToWindows(key), subKey, reserved, className, options, access,
                             static_cast<::SECURITY_ATTRIBUTES*>(security), ToWindows(result),
                             ToWindows(disposition));
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    return ::RegQueryValueExA(ToWindows(key), valueName, ToWindows(reserved), ToWindows(type), data,
                              ToWindows(dataSize));
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    return ::RegSetValueExA(ToWindows(key), valueName, reserved, type, data, dataSize);
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    return ::RegDeleteValueA(ToWindows(key), valueName);
}

LONG RegCloseKey(HKEY key) {
    return ::RegCloseKey(ToWindows(key));
}

}  // namespace zr

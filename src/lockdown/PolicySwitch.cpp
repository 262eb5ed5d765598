#include "lockdown/PolicySwitch.h"

#include "platform/Registry.h"

namespace zr {
namespace {

constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kHideFastUserSwitching = "HideFastUserSwitching";
constexpr LONG kSuccess = ERROR_SUCCESS;
constexpr LONG kValueAbsent = ERROR_FILE_NOT_FOUND;  // also: the key is absent

LONG WriteValue(HKEY key, DWORD value) {
    return RegSetValueExA(key, kHideFastUserSwitching, 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

LONG HideFastUserSwitching(BYTE& leaveAlone) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_READ, &key);
    if (opened != kSuccess) {
        // A key we may not read may hold the value set: as with an unreadable value below.
        if (opened != kValueAbsent) {
            leaveAlone = 1;
        }
        return kSuccess;
    }
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG read = RegQueryValueExA(key, kHideFastUserSwitching, nullptr, &type,
                                       reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (read == kValueAbsent) {
        value = 0;
    } else if (read != kSuccess) {
        // A value we cannot read may well be set: leaving it alone at exit is the only way
        // not to clear a policy the machine's owner put there.
        leaveAlone = 1;
        return kSuccess;
    }
    if (value != 0) {
        leaveAlone = 1;
        return kSuccess;
    }
    if (const LONG writable = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_WRITE, &key);
        writable != kSuccess) {
        return writable;
    }
    const LONG written = WriteValue(key, 1);
    RegCloseKey(key);
    return written;
}

void RestoreFastUserSwitching(BYTE leaveAlone) {
    if (leaveAlone != 0) {
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_SET_VALUE, &key) != kSuccess) {
        return;
    }
    WriteValue(key, 0);
    RegCloseKey(key);
}

}  // namespace zr

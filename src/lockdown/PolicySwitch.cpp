#include "lockdown/PolicySwitch.h"

#include "common/DiagnosticLog.h"
#include "common/FormatText.h"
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

void LogWriteRefused(const DiagnosticLog& log, LONG error) {
    // A user without administrator rights may not change the machine's policies; the session
    // goes on with fast user switching available.
    log.Write(
        FormatText(
            "Fast user switching stays available: the machine policy could not be "
            "changed (error %ld%s)",
            static_cast<long>(error),
            error == static_cast<LONG>(ERROR_ACCESS_DENIED) ? ", administrator rights needed" : ""),
        LogStamp::UtcTime);
}

}  // namespace

LONG HideFastUserSwitching(BYTE& leaveAlone, const DiagnosticLog& log) {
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
    DWORD type = REG_NONE;
    const LONG read = RegQueryValueExA(key, kHideFastUserSwitching, nullptr, &type,
                                       reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if ((read == kSuccess || read == static_cast<LONG>(ERROR_MORE_DATA)) && type != REG_DWORD) {
        // Text or bytes: the system does not read it as the policy, and whoever put it there
        // meant something by it. Neither overwritten now nor rewritten as a number at exit.
        leaveAlone = 1;
        log.Write(FormatText("Fast user switching left as it is: the machine policy value %s is "
                             "of registry type %lu, not a 32-bit number",
                             kHideFastUserSwitching, static_cast<unsigned long>(type)),
                  LogStamp::UtcTime);
        return kSuccess;
    }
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
    LONG written = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_WRITE, &key);
    if (written == kSuccess) {
        written = WriteValue(key, 1);
        RegCloseKey(key);
    }
    if (written != kSuccess) {
        LogWriteRefused(log, written);
    }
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

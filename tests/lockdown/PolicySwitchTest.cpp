/*
 * Checks HideFastUserSwitching and RestoreFastUserSwitching against a simulated registry, each
 * case on a fresh sim::Desktop. HideFastUserSwitching sets the machine policy value
 * HideFastUserSwitching to the 32-bit number 1 for the session and returns a Win32 error code. It
 * sets the leaveAlone byte when the value found must be kept at exit and logs a line when it
 * leaves a value alone or is refused. RestoreFastUserSwitching then uses that byte to decide
 * whether to set the value to 0. The tests cover absent, numeric, non-numeric, unreadable and
 * refused values, open keys left behind, the journal's writes and the log's lines.
 */
#include "lockdown/PolicySwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DiagnosticLog.h"
#include "platform/Registry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/FileSystem.h"
#include "platform/sim/Machine.h"
#include "platform/sim/RegistryStore.h"

namespace zr::test {
namespace {

using sim::RegistryStore;
using sim::RegistryValue;

constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kValueName = "HideFastUserSwitching";

// Wrapped in an optional so table entries compare directly with what Value returns; dereferenced
// where a plain value is needed.
std::optional<RegistryValue> Dword(DWORD value) {
    return RegistryValue::Dword(value);
}

// A binary value as long as a DWORD 0, which shows that the type, not the size or content, decides
// whether the value is taken over.
RegistryValue FourZeroBytes() {
    return RegistryValue{REG_BINARY, {0, 0, 0, 0}};
}

// The log's lines on the machine that is installed.
std::vector<std::string> LogLines(sim::Desktop& machine, const DiagnosticLog& log) {
    // A log that was never written reads as an empty text, which the tests expect to give no
    // lines.
    return DiagnosticLog::SplitLines(
        machine.machine().files().ReadContent(log.path()).value_or(""));
}

constexpr const char* kLogPath = "C:\\Users\\candidate\\AppData\\Local\\Temp\\policy.log";

// A machine before the session, and the value expected during and after it.
struct PolicyCase {
    const char* what;
    std::function<void(RegistryStore&)> setUp;
    // The byte HideFastUserSwitching is expected to set; 1 means the value must not be touched at
    // exit.
    BYTE leaveAlone;
    // The value after HideFastUserSwitching; nullopt means no value is there.
    std::optional<RegistryValue> during;
    // The value after RestoreFastUserSwitching; an absent value comes back as a DWORD 0, not
    // absent.
    std::optional<RegistryValue> after;
};

TEST(PolicySwitchTest, FastUserSwitchingIsHiddenForTheSessionAndGivenBack) {
    const PolicyCase cases[] = {
        {"absent", [](RegistryStore&) {}, 0, Dword(1), Dword(0)},
        {"0",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(0));
         },
         0, Dword(1), Dword(0)},
        {"1",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(1));
         },
         1, Dword(1), Dword(1)},
        {"write refused, setting allowed at exit",
         [](RegistryStore& r) {
             // Creating subkeys is refused: nothing is set during the session, yet the exit still
             // writes a DWORD 0.
             r.RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_CREATE_SUB_KEY);
         },
         0, std::nullopt, Dword(0)},
        {"no right to change the machine's policies",
         [](RegistryStore& r) { r.RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE); }, 0,
         std::nullopt, std::nullopt},
        {"setting the value fails",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(0));
             // The write fails, so leaveAlone stays 0 and the exit writes the 0 that was already
             // there.
             r.FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, sim::ValueOperation::Write,
                         ERROR_ACCESS_DENIED);
         },
         0, Dword(0), Dword(0)},
        // A key or value that cannot be read may hold the value set: exit must not clear it.
        {"key not readable",
         [](RegistryStore& r) { r.RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_QUERY_VALUE); },
         1, std::nullopt, std::nullopt},
        {"key absent", [](RegistryStore& r) { r.DeleteKey(HKEY_LOCAL_MACHINE, kPolicyKey); }, 0,
         std::nullopt, std::nullopt},
        {"read fails",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(1));
             // A value that cannot be read counts as someone else's: leaveAlone is 1 and the 1
             // stays after exit.
             r.FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, sim::ValueOperation::Read,
                         ERROR_ACCESS_DENIED);
         },
         1, Dword(1), Dword(1)},
        {"longer than four bytes",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName,
                        RegistryValue::String("enabled"));
         },
         1, RegistryValue::String("enabled"), RegistryValue::String("enabled")},
        // Of another type than a 32-bit number: someone else's setting, whatever it reads as.
        {"text 0",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, RegistryValue::String("0"));
         },
         1, RegistryValue::String("0"), RegistryValue::String("0")},
        {"empty text",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, RegistryValue::String(""));
         },
         1, RegistryValue::String(""), RegistryValue::String("")},
        {"four zero bytes",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, FourZeroBytes());
         },
         1, FourZeroBytes(), FourZeroBytes()},
    };
    for (const PolicyCase& policy : cases) {
        // Each case gets its own registry, so one case's refusals and values never reach the next.
        sim::Desktop machine;  // a fresh machine per case
        RegistryStore& store = machine.machine().registry();
        policy.setUp(store);
        // Starts at 0 so each case's expected byte comes from HideFastUserSwitching alone.
        BYTE leaveAlone = 0;
        const DiagnosticLog log(kLogPath);
        HideFastUserSwitching(leaveAlone, log);
        EXPECT_EQ(leaveAlone, policy.leaveAlone) << policy.what;
        EXPECT_EQ(store.Value(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName), policy.during)
            << policy.what;
        RestoreFastUserSwitching(leaveAlone);
        EXPECT_EQ(store.Value(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName), policy.after)
            << policy.what;
        // Both calls together must close every key they opened, in every case.
        EXPECT_EQ(store.OpenKeyCount(), 0u) << policy.what << ": a key was left open";
    }
}

TEST(PolicySwitchTest, SaysWhyThePolicyCouldNotBeChanged) {
    {
        sim::Desktop machine;
        BYTE leaveAlone = 0;
        const DiagnosticLog log(kLogPath);
        EXPECT_EQ(HideFastUserSwitching(leaveAlone, log), ERROR_SUCCESS);
    }
    {
        // A standard user may read the machine's policies but not change them.
        sim::Desktop machine;
        // Refusing KEY_SET_VALUE makes HideFastUserSwitching return ERROR_ACCESS_DENIED.
        machine.machine().registry().RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE);
        BYTE leaveAlone = 0;
        const DiagnosticLog log(kLogPath);
        EXPECT_EQ(HideFastUserSwitching(leaveAlone, log), ERROR_ACCESS_DENIED);
    }
    {
        sim::Desktop machine;
        RegistryStore& store = machine.machine().registry();
        store.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(0));
        // An injected write error comes back unchanged as the return value.
        store.FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, sim::ValueOperation::Write,
                        ERROR_INVALID_DATA);
        BYTE leaveAlone = 0;
        const DiagnosticLog log(kLogPath);
        EXPECT_EQ(HideFastUserSwitching(leaveAlone, log), ERROR_INVALID_DATA);
    }
    {
        // Nothing to write is no failure: the value is already set.
        sim::Desktop machine;
        machine.machine().registry().SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName,
                                              *Dword(1));
        // With the value already 1, nothing is written, so the refusal never comes into play.
        machine.machine().registry().RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE);
        BYTE leaveAlone = 0;
        const DiagnosticLog log(kLogPath);
        EXPECT_EQ(HideFastUserSwitching(leaveAlone, log), ERROR_SUCCESS);
    }
}

TEST(PolicySwitchTest, TheJournalShowsOneChangeEachWay) {
    sim::Desktop desktop;
    BYTE leaveAlone = 0;
    const DiagnosticLog log(kLogPath);
    HideFastUserSwitching(leaveAlone, log);
    RestoreFastUserSwitching(leaveAlone);
    // Exactly two writes: absent to DWORD 1 on hiding, DWORD 1 to DWORD 0 on restoring.
    const auto changes = desktop.journal().EntriesFor("RegSetValueExA");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].before, "");
    EXPECT_EQ(changes[0].after, "REG_DWORD 0x00000001");
    EXPECT_EQ(changes[1].before, "REG_DWORD 0x00000001");
    EXPECT_EQ(changes[1].after, "REG_DWORD 0x00000000");
    // The value is left as a DWORD 0 rather than deleted.
    EXPECT_EQ(desktop.machine().registry().Value(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName),
              Dword(0));
}

TEST(PolicySwitchTest, LogsOneLineForAValueLeftAloneOrAWriteRefusedAndNoneOtherwise) {
    struct Row {
        const char* what;
        std::function<void(RegistryStore&)> setUp;
        const char* line;  // null: nothing logged
    };
    const Row rows[] = {
        {"absent", [](RegistryStore&) {}, nullptr},
        {"set before",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, *Dword(1));
         },
         nullptr},
        {"text",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, RegistryValue::String("0"));
         },
         "Fast user switching left as it is: the machine policy value HideFastUserSwitching is of "
         "registry type 1, not a 32-bit number"},
        {"long text",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName,
                        RegistryValue::String("enabled"));
         },
         "registry type 1, not a 32-bit number"},
        {"bytes",
         [](RegistryStore& r) {
             r.SetValue(HKEY_LOCAL_MACHINE, kPolicyKey, kValueName, FourZeroBytes());
         },
         "registry type 3, not a 32-bit number"},
        {"standard user",
         [](RegistryStore& r) { r.RefuseAccess(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE); },
         "Fast user switching stays available: the machine policy could not be changed (error 5, "
         "administrator rights needed)"},
    };
    for (const Row& row : rows) {
        sim::Desktop machine;
        row.setUp(machine.machine().registry());
        const DiagnosticLog log(kLogPath);
        BYTE leaveAlone = 0;
        HideFastUserSwitching(leaveAlone, log);
        // Restoring is run too, so any line written at exit would break the one-line count.
        RestoreFastUserSwitching(leaveAlone);
        const std::vector<std::string> lines = LogLines(machine, log);
        if (row.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << row.what;
        // The row's text need only occur inside the line, so short rows check just the type
        // clause.
        EXPECT_NE(lines[0].find(row.line), std::string::npos) << row.what << ": " << lines[0];
    }
}

}  // namespace
}  // namespace zr::test

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Registry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/SeamCall.h"

namespace zr {
namespace {

constexpr const char* kPolicyKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr const char* kProductKey = "Software\\Ardentis Computing\\Ardentis Zeruru";

class RegistryTest : public ::testing::Test {
protected:
    sim::RegistryStore& registry() { return desktop.machine().registry(); }

    // Reads a value the way the program does: size first, then the bytes.
    std::vector<BYTE> Read(HKEY key, const char* name, DWORD* type = nullptr) {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, nullptr, &size), ERROR_SUCCESS);
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
        return data;
    }

    sim::Desktop desktop;
};

TEST_F(RegistryTest, FreshMachineHoldsTheFactsTheProgramReads) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", &key),
              ERROR_SUCCESS);
    char text[1024];
    DWORD size = sizeof text;
    DWORD type = 0;
    ASSERT_EQ(
        RegQueryValueExA(key, "svcVersion", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "11.0.19041.1");
    EXPECT_EQ(size, std::strlen("11.0.19041.1") + 1);
    size = sizeof text;
    ASSERT_EQ(
        RegQueryValueExA(key, "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(text, "9.11.19041.0");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD value = 0;
    size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\BIOS", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    for (const char* name : {"SystemManufacturer", "SystemProductName", "BaseBoardManufacturer"}) {
        EXPECT_GT(Read(key, name).size(), 1u) << name;
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, EngineVersionFactsDecideWhichValuesExist) {
    desktop.machine().facts().engine.svcVersion.reset();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "svcVersion", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Version", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, TypedValuesRoundTripWithTheirSizes) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

    const char text[] = "Upgrade text";
    const DWORD number = 0xA1B2C3D4;
    const BYTE bytes[] = {0, 1, 0xFF, 0};
    ASSERT_EQ(
        RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                             sizeof number),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2),
              ERROR_SUCCESS);

    DWORD type = 0;
    std::vector<BYTE> read = Read(key, "Text", &type);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(read.begin(), read.end()), std::string(text, sizeof text));
    read = Read(key, "NUMBER", &type);  // value names ignore case
    EXPECT_EQ(type, REG_DWORD);
    ASSERT_EQ(read.size(), sizeof number);
    DWORD readNumber = 0;
    std::memcpy(&readNumber, read.data(), sizeof readNumber);
    EXPECT_EQ(readNumber, number);
    read = Read(key, "Bytes", &type);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(read, std::vector<BYTE>(std::begin(bytes), std::end(bytes)));
    EXPECT_EQ(Read(key, "").size(), 2u);  // the default value answers to the empty name
    RegCloseKey(key);

    // A second create of the same key opens it, in any letter case.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\ardentis computing\\ARDENTIS ZERURU", 0,
                              nullptr, 0, KEY_READ, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
}

TEST_F(RegistryTest, ShortBufferAnswersMoreDataWithTheNeededSize) {
    registry().SetValue(HKEY_CURRENT_USER, kProductKey, "Upgrade Url",
                        sim::RegistryValue::String("https://upgrade.example/check"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    char small[8] = "unused";
    DWORD size = sizeof small;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExA(key, "Upgrade Url", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof "https://upgrade.example/check");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(small, "unused");  // nothing was copied

    // A data buffer without its size is a parameter error; asking only for the type is fine.
    EXPECT_EQ(RegQueryValueExA(key, "Upgrade Url", nullptr, nullptr, reinterpret_cast<BYTE*>(small),
                               nullptr),
              ERROR_INVALID_PARAMETER);
    type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Upgrade Url", nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AbsentKeysAndValuesAreFileNotFound) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kProductKey, &key), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "NoSuchValue", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "NoSuchValue"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // The classes root is the machine's SOFTWARE\Classes.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "arsb\\shell\\open\\command", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(
        registry().KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\arsb\\shell\\open\\command"));
}

TEST_F(RegistryTest, HandleRightsDecideReadsAndWrites) {
    HKEY readOnly = nullptr;
    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_SET_VALUE, &writeOnly),
              ERROR_SUCCESS);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(readOnly, "HideFastUserSwitching", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "EnableLUA"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExA(writeOnly, "HideFastUserSwitching", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegQueryValueExA(writeOnly, "HideFastUserSwitching", nullptr, nullptr, nullptr, nullptr),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(
        RegQueryValueExA(readOnly, "HideFastUserSwitching", nullptr, nullptr, nullptr, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(readOnly);
    RegCloseKey(writeOnly);
}

TEST_F(RegistryTest, RefusedWritesUnderTheLocalMachine) {
    registry().RefuseAccess(HKEY_LOCAL_MACHINE, "", KEY_WRITE);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_WRITE, &key),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_SET_VALUE, &key),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_READ, nullptr,
                              &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(registry().KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
    // The classes root lies in the local machine's hive, so the refusal reaches it too.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "newscheme", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);

    // Reading is still allowed, and RegOpenKeyA hands out what the caller may have.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kPolicyKey, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "EnableLUA", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(key, "EnableLUA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                             sizeof one),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);

    // The current user's hive is not affected.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ValueFailuresAnswerTheirOwnCodes) {
    registry().FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching",
                         sim::ValueOperation::Read, ERROR_INVALID_DATA);
    registry().FailValue(HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching",
                         sim::ValueOperation::Write, ERROR_ACCESS_DENIED);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "HideFastUserSwitching", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_INVALID_DATA);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(key, "HideFastUserSwitching", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(registry().Value(HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching"));
    // Other values of the key are untouched by the failures.
    EXPECT_EQ(RegQueryValueExA(key, "EnableLUA", nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EveryChangeIsJournaledWithTheValueItReplaced) {
    Sleep(1500);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const DWORD one = 1;
    const DWORD zero = 0;
    RegSetValueExA(key, "HideFastUserSwitching", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                   sizeof one);
    RegSetValueExA(key, "HideFastUserSwitching", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                   sizeof zero);
    RegDeleteValueA(key, "HideFastUserSwitching");
    RegCloseKey(key);

    const std::string target =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
        "HideFastUserSwitching";
    const std::vector<sim::JournalEntry> sets = desktop.journal().EntriesFor("RegSetValueExA");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].target, target);
    EXPECT_EQ(sets[0].before, "");
    EXPECT_EQ(sets[0].after, "REG_DWORD 0x00000001");
    EXPECT_EQ(sets[0].timeMs, 1500);  // stamped with the virtual time of the change
    EXPECT_EQ(sets[1].before, "REG_DWORD 0x00000001");
    EXPECT_EQ(sets[1].after, "REG_DWORD 0x00000000");
    const std::vector<sim::JournalEntry> deletes = desktop.journal().EntriesFor("RegDeleteValueA");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].before, "REG_DWORD 0x00000000");
    EXPECT_EQ(deletes[0].after, "");

    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Upgrade Check Date", 0, REG_SZ, reinterpret_cast<const BYTE*>("3/14/2026"),
                   10);
    RegCloseKey(key);
    const std::vector<sim::JournalEntry> creates = desktop.journal().EntriesFor("RegCreateKeyExA");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].target,
              "HKEY_CURRENT_USER\\Software\\Ardentis Computing\\Ardentis Zeruru");
    EXPECT_EQ(desktop.journal().EntriesFor("RegSetValueExA").back().after, "REG_SZ \"3/14/2026\"");
}

TEST_F(RegistryTest, HandlesAreClosedOnceAndOutliveNoDeletedKey) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(registry().OpenKeyCount(), 1u);
    registry().DeleteKey(HKEY_CURRENT_USER, "Software\\Ardentis Computing");
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry().OpenKeyCount(), 0u);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // roots are never closed
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
}

// An injected fault: the named calls throw once the arming call was made, and the desktop
// stays usable after each throw (its lock is given back).
TEST_F(RegistryTest, InjectedThrowingCallsThrowOnlyOnceArmed) {
    desktop.machine().facts().throwingCalls = {{"RegSetValueExA"}, "RegDeleteValueA", false};
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const DWORD one = 1;
    const auto write = [&key, &one] {
        return RegSetValueExA(key, "HideFastUserSwitching", 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&one), sizeof one);
    };
    EXPECT_EQ(write(), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "HideFastUserSwitching"), ERROR_SUCCESS);
    EXPECT_THROW(write(), sim::InjectedFault);
    EXPECT_THROW(write(), sim::InjectedFault);
    EXPECT_FALSE(registry().Value(HKEY_LOCAL_MACHINE, kPolicyKey, "HideFastUserSwitching"));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    ASSERT_EQ(desktop.Failures().size(), 2u);
    EXPECT_EQ(desktop.Failures().front().text, "injected fault: RegSetValueExA");
}

}  // namespace
}  // namespace zr

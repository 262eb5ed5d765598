// The platform probes: the engine version from the registry or the shell library with their
// fallbacks, the operating system's version record, the program's file version and the scoped
// runtime locale.
#include "app/PlatformProbes.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Runtime.h"
#include "resources/Resources.h"
#include "support/DesktopTest.h"

namespace zr {
namespace {

using ProbesTest = test::DefaultMachineTest;

constexpr const char* kEngineKey = "SOFTWARE\\Microsoft\\Internet Explorer";

TEST(EngineVersionProbe, ComesFromTheFirstSourceThatHasOne) {
    struct Case {
        std::optional<std::string> svcVersion;
        std::optional<std::string> version;
        const char* expected;
        const char* why;
    };
    const Case cases[] = {
        {"11.0.19041.1", "9.11.19041.0", "11.0", "svcVersion wins over Version"},
        {std::nullopt, "9.11.19041.0", "9.11", "only Version: its first two fields"},
        {"11", std::nullopt, "11.", "a single field gives that field, a point and nothing"},
        {"", "9.11", ".", "an empty svcVersion is still the value read"},
        {std::nullopt, std::nullopt, "7.3", "no registry values: the shell library's record"},
    };
    for (const Case& c : cases) {
        sim::Desktop machine;  // each case on a machine of its own
        machine.machine().facts().engine = {c.svcVersion, c.version, 7, 3, 1200};
        std::string ieVersion;
        EXPECT_TRUE(ProbeEngineVersion(ieVersion)) << c.why;
        EXPECT_EQ(ieVersion, c.expected) << c.why;
    }
}

TEST_F(ProbesTest, TheCurrentUsersKeyServesWhenTheMachineHasNone) {
    auto& registry = desktop().machine().registry();
    registry.DeleteKey(HKEY_LOCAL_MACHINE, kEngineKey);
    registry.SetValue(HKEY_CURRENT_USER, kEngineKey, "Version",
                      sim::RegistryValue::String("8.0.6001.18702"));
    std::string ieVersion;
    EXPECT_TRUE(ProbeEngineVersion(ieVersion));
    EXPECT_EQ(ieVersion, "8.0");
}

TEST_F(ProbesTest, WithoutRegistryValuesOrShellLibraryTheVersionStaysAsItWas) {
    auto& facts = desktop().machine().facts();
    facts.engine.svcVersion.reset();
    facts.engine.version.reset();
    facts.modules.missingModules.insert("shdocvw.dll");
    std::string ieVersion;
    EXPECT_FALSE(ProbeEngineVersion(ieVersion));
    EXPECT_EQ(ieVersion, "");

    // A library without the entry point is no source either.
    facts.modules.missingModules.clear();
    facts.modules.missingExports.insert("shdocvw.dll!DllGetVersion");
    EXPECT_FALSE(ProbeEngineVersion(ieVersion));
    EXPECT_EQ(ieVersion, "");
}

TEST_F(ProbesTest, TheExtendedVersionRecordFallsBackToTheBasicOne) {
    OSVERSIONINFOEXA record{};
    record.wServicePackMajor = 9;  // the probe starts from a zeroed record
    ASSERT_TRUE(ProbeOsVersion(record));
    EXPECT_EQ(record.dwOSVersionInfoSize, 156u);
    EXPECT_EQ(record.dwMajorVersion, 10u);
    EXPECT_EQ(record.dwMinorVersion, 0u);
    EXPECT_EQ(record.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(record.wServicePackMajor, 0u);

    auto& os = desktop().machine().facts().osVersion;
    os.major = 5;
    os.minor = 1;
    os.refusesExtendedRecord = true;
    ASSERT_TRUE(ProbeOsVersion(record));
    EXPECT_EQ(record.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(record.dwMajorVersion, 5u);
    EXPECT_EQ(record.dwMinorVersion, 1u);
}

TEST_F(ProbesTest, FileVersionIsTheProgramsFourPartVersionOrNothing) {
    const resources::FileVersion version = resources::GetFileVersion();
    EXPECT_EQ(GetFileVersionText(),
              std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                  std::to_string(version.build) + "." + std::to_string(version.revision));
    desktop().machine().facts().program.hasVersionResource = false;
    EXPECT_EQ(GetFileVersionText(), "");
}

TEST_F(ProbesTest, ScopedLocaleSwitchesOneCategoryAndPutsItBack) {
    const std::string before = zr::setlocale(CRT_LC_TIME, nullptr);
    const std::string numbersBefore = zr::setlocale(CRT_LC_NUMERIC, nullptr);
    {
        const ScopedLocale german(CRT_LC_TIME, 0x0407);
        EXPECT_EQ(std::string(zr::setlocale(CRT_LC_TIME, nullptr)), "German_Germany.1252");
        EXPECT_EQ(std::string(zr::setlocale(CRT_LC_NUMERIC, nullptr)), numbersBefore);
    }
    EXPECT_EQ(std::string(zr::setlocale(CRT_LC_TIME, nullptr)), before);
    {
        // A locale the platform does not know changes nothing, and nothing is put back wrong.
        const ScopedLocale unknown(CRT_LC_TIME, 0x7C04);
        EXPECT_EQ(std::string(zr::setlocale(CRT_LC_TIME, nullptr)), before);
    }
    EXPECT_EQ(std::string(zr::setlocale(CRT_LC_TIME, nullptr)), before);
}

}  // namespace
}  // namespace zr

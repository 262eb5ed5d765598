// The control's document mode: set for the program's file name for the session, and the entry
// that was there before given back, whatever it was.
#include "app/DocumentMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "ApplicationFixture.h"
#include "platform/Registry.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/RegistryStore.h"

namespace zr::test {
namespace {

using sim::RegistryValue;

constexpr const char* kProgram = "zeruru.exe";  // the simulated machine's program file

std::optional<RegistryValue> Entry(sim::Desktop& desktop, const char* name = kProgram) {
    return desktop.machine().registry().Value(HKEY_CURRENT_USER, kBrowserEmulationKey, name);
}

TEST(DocumentModeTest, TheEntryAsksForTheNewestModeForTheSessionAndComesBackAsItWas) {
    struct Case {
        const char* what;
        std::optional<RegistryValue> before;
    };
    const Case cases[] = {
        {"no entry", std::nullopt},
        {"the seventh version's mode", RegistryValue::Dword(7000)},
        {"an entry of another type", RegistryValue::String("11001")},
    };
    for (const Case& c : cases) {
        sim::Desktop desktop;
        if (c.before) {
            desktop.machine().registry().SetValue(HKEY_CURRENT_USER, kBrowserEmulationKey, kProgram,
                                                  *c.before);
        }
        // Another program's entry is none of the session's business.
        desktop.machine().registry().SetValue(HKEY_CURRENT_USER, kBrowserEmulationKey, "other.exe",
                                              RegistryValue::Dword(9000));
        DocumentModeState state;
        ApplyDocumentMode(state);
        EXPECT_EQ(Entry(desktop), RegistryValue::Dword(kEdgeDocumentMode)) << c.what;
        RestoreDocumentMode(state);
        EXPECT_EQ(Entry(desktop), c.before) << c.what;
        EXPECT_EQ(Entry(desktop, "other.exe"), RegistryValue::Dword(9000)) << c.what;
        EXPECT_EQ(desktop.machine().registry().OpenKeyCount(), 0u) << c.what;
    }
}

TEST(DocumentModeTest, AnEntryAlreadyAskingForTheModeIsNotTouched) {
    sim::Desktop desktop;
    desktop.machine().registry().SetValue(HKEY_CURRENT_USER, kBrowserEmulationKey, kProgram,
                                          RegistryValue::Dword(kEdgeDocumentMode));
    DocumentModeState state;
    ApplyDocumentMode(state);
    RestoreDocumentMode(state);
    EXPECT_EQ(Entry(desktop), RegistryValue::Dword(kEdgeDocumentMode));
    EXPECT_TRUE(desktop.journal().EntriesFor("RegSetValueExA").empty());
    EXPECT_TRUE(desktop.journal().EntriesFor("RegDeleteValueA").empty());
}

TEST(DocumentModeTest, AKeyThatMayNotBeWrittenLeavesEverythingAsItIs) {
    sim::Desktop desktop;
    desktop.machine().registry().RefuseAccess(HKEY_CURRENT_USER, kBrowserEmulationKey,
                                              KEY_SET_VALUE);
    DocumentModeState state;
    ApplyDocumentMode(state);
    EXPECT_EQ(Entry(desktop), std::nullopt);
    RestoreDocumentMode(state);
    EXPECT_TRUE(desktop.journal().EntriesFor("RegDeleteValueA").empty());
}

class DocumentModeSessionTest : public ApplicationFixture {};

TEST_F(DocumentModeSessionTest, TheModeIsSetBeforeTheControlIsMadeAndGivenBackAtExit) {
    Answer("Part of Ardentis Zeruru's security processes");
    CloseMainWindowAfter(1000);
    EXPECT_EQ(Run("arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en"), 0);
    const auto sets = desktop().journal().EntriesFor("RegSetValueExA");
    const auto mode = std::find_if(sets.begin(), sets.end(), [](const sim::JournalEntry& entry) {
        return entry.target.find(kProgram) != std::string::npos;
    });
    ASSERT_NE(mode, sets.end());
    EXPECT_EQ(mode->after, "REG_DWORD 0x00002AF9");
    // The control's window came after the mode was set.
    const auto entries = desktop().journal().Entries();
    std::size_t setAt = entries.size();
    std::size_t controlAt = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (setAt == entries.size() && entries[i].call == "RegSetValueExA" &&
            entries[i].target.find(kProgram) != std::string::npos) {
            setAt = i;
        }
        if (controlAt == entries.size() && entries[i].call == "CreateWindowExA" &&
            entries[i].target.find("ZrSimBrowser") != std::string::npos) {
            controlAt = i;
        }
    }
    EXPECT_LT(setAt, controlAt);
    EXPECT_EQ(Entry(desktop()), std::nullopt);
}

}  // namespace
}  // namespace zr::test

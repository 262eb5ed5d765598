#include <gtest/gtest.h>

#include <string>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ProfileDocument.h"

namespace zr {
namespace {

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() { files().SetFolderWritable("C:\\Windows", true); }

    sim::FileSystem& files() { return desktop.machine().files(); }

    static std::string Get(const char* section, const char* key, const char* fallback,
                           const char* file = "AS.ini") {
        char buffer[128];
        const DWORD length =
            GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, file);
        return std::string(buffer, length);
    }

    sim::Desktop desktop;
};

TEST_F(ProfileTest, WrittenValuesAreReadBackFromTheWindowsFolder) {
    ASSERT_TRUE(
        WritePrivateProfileStringA("Auto Upgrade", "Upgrade Check Date", "3/14/2026", "AS.ini"));
    EXPECT_EQ(files().ReadContent("C:\\Windows\\AS.ini"),
              "[Auto Upgrade]\r\nUpgrade Check Date=3/14/2026\r\n");
    EXPECT_EQ(Get("auto upgrade", "UPGRADE CHECK DATE", ""), "3/14/2026");
    ASSERT_TRUE(
        WritePrivateProfileStringA("Auto Upgrade", "Upgrade Check Date", "4/1/2026", "AS.ini"));
    EXPECT_EQ(Get("Auto Upgrade", "Upgrade Check Date", ""), "4/1/2026");
    // A full path is used as it is.
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "X", "10",
                                           "C:\\Users\\candidate\\AppData\\Roaming\\zr.ini"));
    EXPECT_EQ(Get("Settings", "X", "", "C:\\Users\\candidate\\AppData\\Roaming\\zr.ini"), "10");

    const auto journal = desktop.journal().EntriesFor("WritePrivateProfileStringA");
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1].target, "C:\\Windows\\AS.ini [Auto Upgrade] Upgrade Check Date");
    EXPECT_EQ(journal[1].before, "3/14/2026");
    EXPECT_EQ(journal[1].after, "4/1/2026");
}

TEST_F(ProfileTest, ValuesAreReadAsWindowsReadsThem) {
    files().WriteContent("C:\\Windows\\AS.ini",
                         "; written by hand\n"
                         "[Settings]\n"
                         "  X =  120  \n"
                         "Quoted=\"  spaced  \"\n"
                         "[Other]\n"
                         "X=other\n");
    EXPECT_EQ(Get("Settings", "X", ""), "120");
    EXPECT_EQ(Get("Settings", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(Get("Other", "x", ""), "other");
    // Absent keys, sections and files give the default without its trailing blanks.
    EXPECT_EQ(Get("Settings", "Y", "fallback   "), "fallback");
    EXPECT_EQ(Get("Nowhere", "X", nullptr), "");
    EXPECT_EQ(Get("Settings", "X", "none", "missing.ini"), "none");

    // A value cut to the buffer keeps its terminating zero.
    char small[4];
    EXPECT_EQ(GetPrivateProfileStringA("Other", "X", "", small, sizeof small, "AS.ini"), 3u);
    EXPECT_STREQ(small, "oth");
}

TEST_F(ProfileTest, NullNamesListSectionsAndKeys) {
    files().WriteContent("C:\\Windows\\AS.ini", "[A]\r\nk1=1\r\nk2=2\r\n[B]\r\n");
    char buffer[64];
    DWORD length = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, "AS.ini");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("A\0B\0\0", 5));
    length = GetPrivateProfileStringA("A", nullptr, "", buffer, sizeof buffer, "AS.ini");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("k1\0k2\0\0", 7));
    // A list that does not fit is cut and still ends with two zeros.
    length = GetPrivateProfileStringA("A", nullptr, "", buffer, 5, "AS.ini");
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::string(buffer, 5), std::string("k1\0\0\0", 5));
}

TEST_F(ProfileTest, RemovingKeysAndSectionsKeepsTheRest) {
    files().WriteContent("C:\\Windows\\AS.ini",
                         "; comment\r\n[A]\r\nk1=1\r\nk2=2\r\n\r\n[B]\r\nk=b\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k1", nullptr, "AS.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("A", "k3", "3", "AS.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("B", nullptr, nullptr, "AS.ini"));
    EXPECT_EQ(files().ReadContent("C:\\Windows\\AS.ini"),
              "; comment\r\n[A]\r\nk2=2\r\nk3=3\r\n\r\n");
}

TEST_F(ProfileTest, UnwritableOrLockedFilesRefuseWrites) {
    files().SetFolderWritable("C:\\Windows", false);  // as on a machine without admin rights
    EXPECT_FALSE(WritePrivateProfileStringA("Auto Upgrade", "Upgrade Check Date", "x", "AS.ini"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(files().Exists("C:\\Windows\\AS.ini"));

    files().SetFolderWritable("C:\\Windows", true);
    files().WriteContent("C:\\Windows\\AS.ini", "[S]\r\nk=v\r\n");
    const sim::FileId lock =
        files().HoldOpenByAnotherProgram("C:\\Windows\\AS.ini", GENERIC_WRITE, 0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "w", "AS.ini"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Get("S", "k", "unreadable"), "unreadable");
    files().Release(lock);
    EXPECT_EQ(Get("S", "k", "unreadable"), "v");
}

TEST(ProfileDocument, OddTextParsesWithoutLosingLines) {
    const std::string text = "no section=1\n[unclosed\nk=v\n[]\n=empty key\n[x]]\nk\n";
    const sim::ProfileDocument document = sim::ProfileDocument::Parse(text);
    EXPECT_EQ(document.Value("unclosed", "k"), "v");
    EXPECT_EQ(document.Value("", ""), "empty key");
    EXPECT_EQ(document.Value("x", "k"), std::nullopt);  // a line without "=" is no entry
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"unclosed", "", "x"}));
    EXPECT_EQ(document.Text(),
              "no section=1\r\n[unclosed]\r\nk=v\r\n[]\r\n=empty key\r\n[x]\r\nk\r\n");
}

}  // namespace
}  // namespace zr

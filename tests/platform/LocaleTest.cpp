#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

// A locale's English language or country name, asked for its size first as the program does.
std::string LocaleText(LCID locale, LCTYPE type) {
    const int size = GetLocaleInfoA(locale, type, nullptr, 0);
    if (size == 0) {
        return "<failed>";
    }
    std::vector<char> text(static_cast<std::size_t>(size));
    EXPECT_EQ(GetLocaleInfoA(locale, type, text.data(), size), size);
    return text.data();
}

class LocaleTest : public ::testing::Test {
protected:
    sim::Desktop desktop;
};

TEST_F(LocaleTest, EnglishNamesOfLanguageAndCountry) {
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE), "English");
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY), "United States");
    EXPECT_EQ(LocaleText(0x0809, LOCALE_SENGCOUNTRY), "United Kingdom");
    EXPECT_EQ(LocaleText(0x0407, LOCALE_SENGLANGUAGE), "German");
    EXPECT_EQ(LocaleText(0x0809, LOCALE_SSHORTDATE), "dd/MM/yyyy");

    desktop.machine().facts().userLocale = 0x0407;
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY), "Germany");
    EXPECT_EQ(LocaleText(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY), "United States");
}

TEST_F(LocaleTest, LocaleInformationErrors) {
    char small[4];
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetLocaleInfoA(0x0411, LOCALE_SENGLANGUAGE, nullptr, 0), 0);  // not installed
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST_F(LocaleTest, SetlocaleUsesTheRuntimesNamesPerCategory) {
    EXPECT_STREQ(setlocale(CRT_LC_ALL, nullptr), "C");
    // The scoped switch of the upgrade check: remember, switch by English names, restore.
    const std::string remembered = setlocale(CRT_LC_TIME, nullptr);
    const std::string name = LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE) + "_" +
                             LocaleText(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY);
    EXPECT_STREQ(setlocale(CRT_LC_TIME, name.c_str()), "English_United States.1252");
    EXPECT_STREQ(setlocale(CRT_LC_TIME, nullptr), "English_United States.1252");
    EXPECT_STREQ(setlocale(CRT_LC_NUMERIC, nullptr), "C");
    const std::string combined = setlocale(CRT_LC_ALL, nullptr);
    EXPECT_EQ(combined,
              "LC_COLLATE=C;LC_CTYPE=C;LC_MONETARY=C;LC_NUMERIC=C;"
              "LC_TIME=English_United States.1252");
    EXPECT_STREQ(setlocale(CRT_LC_TIME, remembered.c_str()), "C");
    EXPECT_STREQ(setlocale(CRT_LC_ALL, combined.c_str()), combined.c_str());

    EXPECT_STREQ(setlocale(CRT_LC_ALL, "german"), "German_Germany.1252");
    EXPECT_STREQ(setlocale(CRT_LC_ALL, "en-GB"), "en-GB");
    EXPECT_STREQ(setlocale(CRT_LC_ALL, ""), "English_United States.1252");
}

TEST_F(LocaleTest, UnknownNamesAndCategoriesChangeNothing) {
    ASSERT_NE(setlocale(CRT_LC_ALL, "English_United Kingdom.1252"), nullptr);
    EXPECT_EQ(setlocale(CRT_LC_ALL, "Klingon_Empire"), nullptr);
    EXPECT_EQ(setlocale(CRT_LC_TIME, "English_United States.65001"), nullptr);
    EXPECT_EQ(setlocale(CRT_LC_ALL, "LC_TIME=C;LC_CTYPE=Nowhere"), nullptr);
    EXPECT_EQ(setlocale(6, "C"), nullptr);
    EXPECT_STREQ(setlocale(CRT_LC_ALL, nullptr), "English_United Kingdom.1252");
}

TEST(LocalePerDesktop, EveryDesktopStartsInTheClassicLocale) {
    {
        sim::Desktop first;
        setlocale(CRT_LC_ALL, "German_Germany");
    }
    sim::Desktop second;
    EXPECT_STREQ(setlocale(CRT_LC_ALL, nullptr), "C");
}

}  // namespace
}  // namespace zr

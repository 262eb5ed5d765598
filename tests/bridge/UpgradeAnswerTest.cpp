// The upgrade endpoint's answer as the check reads it, the addresses it connects to, and the
// next-check date a delay sets.
#include <gtest/gtest.h>

#include <climits>

#include "bridge/UpgradeAnswer.h"

namespace zr::test {
namespace {

TEST(UpgradeAnswer, TakesTheAddressFromTheFirstLineAndTheDelayAfterTheFirstDelay) {
    struct Case {
        const char* answer;
        std::optional<std::string> address;
        std::optional<std::int32_t> delay;
    };
    const Case cases[] = {
        {"URL=http://u.example/setup.exe\r\nDELAY=7\r\n", "http://u.example/setup.exe", 7},
        {"URL=http://u.example/setup.exe\r\nDELAY=0\r\n", "http://u.example/setup.exe", 0},
        {"URL=http://u.example/setup.exe\r\n", "http://u.example/setup.exe", std::nullopt},
        // "URL=" later in the answer: still the text from the fifth character to the first CR.
        {"VERSION 9\r\nURL=http://u.example/a\r\n", "ION 9", std::nullopt},
        {"\r\nURL=http://u.example/a\r\n", "", std::nullopt},
        {"URL=http://u.example/a", "http://u.example/a", std::nullopt},
        {"DELAY=-1\r\n", std::nullopt, -1},
        {"DELAY= \t+12days\r\n", std::nullopt, 12},
        {"DELAY=soon\r\n", std::nullopt, 0},
        {"DELAY=99999999999\r\n", std::nullopt, INT_MAX},
        {"DELAY=-99999999999\r\n", std::nullopt, INT_MIN},
        {"DELAY=3\r\nDELAY=9\r\n", std::nullopt, 3},
        {"url=http://u.example/a\r\ndelay=7\r\n", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const UpgradeAnswer answer = ParseUpgradeAnswer(c.answer);
        EXPECT_EQ(answer.installerAddress, c.address) << c.answer;
        EXPECT_EQ(answer.delay, c.delay) << c.answer;
    }
}

TEST(UpgradeAnswer, ConnectsOnlyToWebServersOnThePortTheyName) {
    WebAddress split;
    ASSERT_TRUE(SplitWebAddress("http://127.0.0.1:8123/upgrade?x=1", split));
    EXPECT_EQ(split.server, "127.0.0.1");
    EXPECT_EQ(split.port, 8123);
    EXPECT_EQ(split.object, "/upgrade?x=1");
    EXPECT_FALSE(split.secure);
    ASSERT_TRUE(SplitWebAddress("HTTPS://updates.example/zr/asbupgrade.exe", split));
    EXPECT_EQ(split.port, INTERNET_DEFAULT_HTTPS_PORT);
    EXPECT_TRUE(split.secure);
    for (const char* refused : {"file:///C:/Windows/notepad.exe", "file://server/share/x.exe",
                                "ftp://updates.example/x.exe", "C:\\x.exe", "\\\\server\\x.exe",
                                "ION 9", "", "http://", "mailto:a@b.example"}) {
        EXPECT_FALSE(SplitWebAddress(refused, split)) << refused;
    }
}

TEST(NextCheckDate, IsDaysAheadSaturatedOrNoneForANegativeDelay) {
    const COleDateTime now(2026, 3, 7, 10, 30, 0);
    EXPECT_EQ(NextCheckDate(now, 7), COleDateTime(2026, 3, 14, 10, 30, 0));
    EXPECT_EQ(NextCheckDate(now, 0), now);
    EXPECT_EQ(NextCheckDate(now, 365 * 8000), COleDateTime::GetLatest());
    EXPECT_EQ(NextCheckDate(now, INT_MAX), COleDateTime::GetLatest());
    EXPECT_EQ(NextCheckDate(now, -1), std::nullopt);
    EXPECT_EQ(NextCheckDate(now, INT_MIN), std::nullopt);
    COleDateTime unknown;
    unknown.m_status = COleDateTime::invalid;
    EXPECT_EQ(NextCheckDate(unknown, 7), std::nullopt);
}

}  // namespace
}  // namespace zr::test

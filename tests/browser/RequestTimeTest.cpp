#include "browser/RequestTime.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(RequestTimeTest, FormatsDayMonthYearHourMinuteInUtc) {
    EXPECT_EQ(FormatRequestTime(0), "01:01:1970:00:00");
    EXPECT_EQ(FormatRequestTime(1772875800), "07:03:2026:09:30");
    EXPECT_EQ(FormatRequestTime(1709251199), "29:02:2024:23:59");  // seconds are dropped
}

TEST(RequestTimeTest, ParsesBackToTheStartOfTheMinute) {
    EXPECT_EQ(ParseRequestTime("07:03:2026:09:30"), 1772875800);
    EXPECT_EQ(ParseRequestTime("29:02:2024:23:59"), 1709251140);
    EXPECT_EQ(ParseRequestTime(FormatRequestTime(1709251199)), 1709251140);
}

TEST(RequestTimeTest, RejectsAnythingButTheExactShapeOfARealTime) {
    for (const char* text :
         {"", "7:03:2026:09:30", "07-03-2026-09-30", "07:03:2026:09:30 ", "29:02:2025:10:00",
          "31:04:2026:10:00", "00:01:2026:10:00", "01:13:2026:10:00", "01:01:2026:24:00",
          "01:01:2026:23:60", "01:01:20x6:10:00", "+1:01:2026:10:00"}) {
        EXPECT_FALSE(ParseRequestTime(text)) << text;
    }
}

}  // namespace
}  // namespace zr

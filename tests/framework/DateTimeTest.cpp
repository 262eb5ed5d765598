// The library's date: read in the user's short-date order, written with the runtime's time
// locale, the arithmetic at the ends of its range, and the clock it reads.
#include <gtest/gtest.h>

#include "framework/COleDateTime.h"
#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "platform/sim/Baton.h"
#include "platform/sim/VirtualClock.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr LCID kGerman = 0x0407;
constexpr LCID kBritish = 0x0809;

class DateTimeTest : public DesktopTest {
protected:
    static COleDateTime Parsed(const char* text, LCID locale = LOCALE_USER_DEFAULT) {
        COleDateTime date;
        date.ParseDateTime(text, VAR_DATEVALUEONLY, locale);
        return date;
    }
    static bool Reads(const char* text, int year, int month, int day,
                      LCID locale = LOCALE_USER_DEFAULT) {
        const COleDateTime date = Parsed(text, locale);
        return date.GetStatus() == COleDateTime::valid && date.GetYear() == year &&
               date.GetMonth() == month && date.GetDay() == day;
    }
    static bool Refuses(const char* text) {
        COleDateTime date(2026, 1, 1, 0, 0, 0);
        return !date.ParseDateTime(text, VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT) &&
               date.GetStatus() == COleDateTime::invalid;
    }
};

TEST_F(DateTimeTest, ReadsDatesInTheLocalesOrder) {
    EXPECT_TRUE(Reads("3/14/2026", 2026, 3, 14));
    EXPECT_TRUE(Reads("03/14/26", 2026, 3, 14));
    EXPECT_TRUE(Reads("12/31/9999", 9999, 12, 31));
    EXPECT_TRUE(Reads("2/29/2028", 2028, 2, 29));
    EXPECT_TRUE(Reads("14.03.2026", 2026, 3, 14, kGerman));
    EXPECT_TRUE(Reads("14/03/2026", 2026, 3, 14, kBritish));
    // A four-digit year first reads year, month, day in every locale.
    EXPECT_TRUE(Reads("2026-03-14", 2026, 3, 14, kGerman));
    // Two-digit years are 1930 to 2029.
    EXPECT_TRUE(Reads("1/1/29", 2029, 1, 1));
    EXPECT_TRUE(Reads("1/1/30", 1930, 1, 1));
    // The user's default locale is the machine's.
    desktop().machine().facts().userLocale = kGerman;
    EXPECT_TRUE(Reads("1.2.2026", 2026, 2, 1));
}

TEST_F(DateTimeTest, RefusesWhatIsNoDate) {
    for (const char* text : {"", "tomorrow", "3/14", "3/14/2026/1", "2/29/2027", "13/1/2026",
                             "0/1/2026", "1/1/99999", "1/1/0099", "3/14/2026 10:00"}) {
        EXPECT_TRUE(Refuses(text)) << text;
    }
    COleDateTime date;
    EXPECT_FALSE(date.ParseDateTime(nullptr, VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT));
    EXPECT_FALSE(date.ParseDateTime("3/14/2026", 0, LOCALE_USER_DEFAULT));  // time not offered
}

TEST_F(DateTimeTest, WritesTheShortDateOfTheRuntimesTimeLocale) {
    const COleDateTime date(2026, 3, 14, 10, 30, 5);
    EXPECT_EQ(date.Format("%m/%d/%y %H:%M:%S"), "03/14/26 10:30:05");
    ASSERT_NE(zr::setlocale(CRT_LC_TIME, "English_United States"), nullptr);
    EXPECT_EQ(date.Format("%x"), "3/14/2026");
    EXPECT_EQ(date.Format("%A"), "Saturday");
    ASSERT_NE(zr::setlocale(CRT_LC_TIME, "German_Germany"), nullptr);
    EXPECT_EQ(date.Format("%x"), "14.03.2026");
    EXPECT_EQ(COleDateTime::GetLatest().Format("%x"), "31.12.9999");
    // What is written is read back on the same day.
    desktop().machine().facts().userLocale = kGerman;
    EXPECT_EQ(Parsed(date.Format("%x").c_str()), COleDateTime(2026, 3, 14, 0, 0, 0));
    COleDateTime invalid;
    invalid.m_status = COleDateTime::invalid;
    EXPECT_EQ(invalid.Format("%x"), "");
}

TEST_F(DateTimeTest, ArithmeticStaysInsideTheRange) {
    const COleDateTime start(2026, 3, 7, 10, 30, 0);
    const COleDateTime week = start + COleDateTimeSpan(7, 0, 0, 0);
    EXPECT_EQ(week, COleDateTime(2026, 3, 14, 10, 30, 0));
    EXPECT_TRUE(start < week);
    EXPECT_FALSE(week < start);
    EXPECT_TRUE(COleDateTime(2026, 3, 14, 0, 0, 0) < COleDateTime(2026, 3, 14, 0, 0, 1));
    // Past 31 December 9999 there is no date.
    EXPECT_EQ((start + COleDateTimeSpan(2147483647, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime::GetLatest() + COleDateTimeSpan(0, 0, 0, 1)).GetStatus(),
              COleDateTime::invalid);
    // Before the epoch the time of day still counts forward from midnight.
    const COleDateTime before(1899, 12, 29, 6, 0, 0);
    EXPECT_DOUBLE_EQ(before.m_dt, -1.25);
    EXPECT_EQ(before + COleDateTimeSpan(0, 18, 0, 0), COleDateTime(1899, 12, 30, 0, 0, 0));
    EXPECT_TRUE(before < COleDateTime(1899, 12, 29, 12, 0, 0));
    EXPECT_EQ(COleDateTime(2026, 2, 30, 0, 0, 0).GetStatus(), COleDateTime::invalid);
}

TEST_F(DateTimeTest, NowIsTheMachinesLocalTime) {
    // The default machine starts at 2026-03-07 09:30 UTC, an hour behind its local time.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now, COleDateTime(2026, 3, 7, 10, 30, 0));
    {
        const sim::BatonGuard guard(desktop().baton());
        desktop().clock().AdvanceTo(desktop().clock().Now() + 14 * 60 * 60 * 1000);
    }
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetDay(), 8);
}

}  // namespace
}  // namespace zr::test

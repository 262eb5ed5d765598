#include <gtest/gtest.h>

#include <string>

#include "platform/Kernel.h"
#include "platform/Runtime.h"
#include "platform/Text.h"
#include "platform/sim/Desktop.h"

namespace zr {
namespace {

// 2026-03-07 09:30:00 UTC, a Saturday: where every desktop's clock starts.
constexpr std::int64_t kStart = 1772875800;

class TimeTest : public ::testing::Test {
protected:
    void Advance(std::int64_t seconds) { Sleep(static_cast<DWORD>(seconds * 1000)); }

    // These tests let days pass; the run's time limit must not stop the clock.
    static sim::DesktopOptions LongRun() {
        sim::DesktopOptions options;
        options.timeLimitMs = std::int64_t{30} * 24 * 3600 * 1000;
        return options;
    }

    sim::Desktop desktop{LongRun()};
};

TEST_F(TimeTest, ClockStartsAtTheDesktopsStartAndFollowsVirtualTime) {
    std::int64_t stored = 0;
    EXPECT_EQ(_time64(&stored), kStart);
    EXPECT_EQ(stored, kStart);
    Advance(90);
    EXPECT_EQ(_time64(nullptr), kStart + 90);

    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wYear, 2026);
    EXPECT_EQ(utc.wMonth, 3);
    EXPECT_EQ(utc.wDay, 7);
    EXPECT_EQ(utc.wDayOfWeek, 6);
    EXPECT_EQ(utc.wHour, 9);
    EXPECT_EQ(utc.wMinute, 31);
    EXPECT_EQ(utc.wSecond, 30);
}

TEST_F(TimeTest, LocalTimeIsAnHourAheadByDefault) {
    TIME_ZONE_INFORMATION zone{};
    EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(zone.Bias, -60);
    EXPECT_EQ(std::u16string(zone.StandardName), u"W. Europe Standard Time");
    EXPECT_EQ(zone.StandardDate.wMonth, 0);  // no daylight saving time

    const std::int64_t now = _time64(nullptr);
    const std::tm utc = *_gmtime64(&now);
    const std::tm local = *_localtime64(&now);
    EXPECT_EQ(utc.tm_hour, 9);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(local.tm_min, utc.tm_min);
    EXPECT_EQ(utc.tm_yday, 65);
    EXPECT_EQ(utc.tm_wday, 6);
    EXPECT_EQ(local.tm_isdst, 0);

    SYSTEMTIME localTime{};
    GetLocalTime(&localTime);
    EXPECT_EQ(localTime.wHour, 10);
}

TEST_F(TimeTest, LocalAndUtcDatesDifferNearMidnight) {
    Advance(std::int64_t{14} * 3600);  // 23:30 UTC, 00:30 on the 8th in the machine's zone
    const std::int64_t now = _time64(nullptr);
    EXPECT_EQ(_gmtime64(&now)->tm_mday, 7);
    EXPECT_EQ(_localtime64(&now)->tm_mday, 8);
    EXPECT_EQ(_localtime64(&now)->tm_wday, 0);

    desktop.machine().facts().timeZone = {300, "Eastern Standard Time", "Eastern Daylight Time"};
    std::tm local = *_localtime64(&now);
    EXPECT_EQ(local.tm_mday, 7);
    EXPECT_EQ(local.tm_hour, 18);
    SYSTEMTIME localTime{};
    GetLocalTime(&localTime);
    EXPECT_EQ(localTime.wHour, 18);
}

TEST_F(TimeTest, ConversionsRefuseTimesTheRuntimeCannotHold) {
    const std::int64_t beforeEpoch = -1;
    const std::int64_t lastSecond = 32535215999;  // 3000-12-31 23:59:59
    const std::int64_t afterIt = lastSecond + 1;
    EXPECT_EQ(_gmtime64(&beforeEpoch), nullptr);
    EXPECT_EQ(_localtime64(&beforeEpoch), nullptr);
    EXPECT_EQ(_gmtime64(&afterIt), nullptr);
    EXPECT_EQ(_gmtime64(nullptr), nullptr);
    const std::tm* last = _gmtime64(&lastSecond);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->tm_year, 1100);
    EXPECT_EQ(last->tm_yday, 364);
    const std::int64_t leapDay = 951782400;  // 2000-02-29
    EXPECT_EQ(_gmtime64(&leapDay)->tm_mday, 29);
    EXPECT_EQ(_gmtime64(&leapDay)->tm_mon, 1);
}

class StrftimeTest : public TimeTest {
protected:
    std::string Format(const char* format) {
        const std::int64_t now = _time64(nullptr);
        const std::tm* utc = _gmtime64(&now);
        char buffer[128];
        const std::size_t length = zr::strftime(buffer, sizeof buffer, format, utc);
        return std::string(buffer, length);
    }
};

TEST_F(StrftimeTest, ClassicLocaleFormatsAsTheMicrosoftRuntime) {
    EXPECT_EQ(Format("%c"), "03/07/26 09:30:00");
    EXPECT_EQ(Format("%x"), "03/07/26");
    EXPECT_EQ(Format("%X"), "09:30:00");
    EXPECT_EQ(Format("%#c"), "Saturday, March 07, 2026 09:30:00");
    EXPECT_EQ(Format("%#x"), "Saturday, March 07, 2026");
    EXPECT_EQ(Format("%d:%m:%Y:%H:%M"), "07:03:2026:09:30");
    EXPECT_EQ(Format("%#d.%#m. %#H"), "7.3. 9");
    EXPECT_EQ(Format("%a %A %b %B %p %I %y %j %w %u"), "Sat Saturday Mar March AM 09 26 066 6 6");
    EXPECT_EQ(Format("%U %W %V %G %g"), "09 09 10 2026 26");
    EXPECT_EQ(Format("%D %F %T %R %e %C %%"), "03/07/26 2026-03-07 09:30:00 09:30  7 20 %");
    EXPECT_EQ(Format("%z %Z"), "+0100 W. Europe Standard Time");
    Advance(std::int64_t{5} * 3600);
    EXPECT_EQ(Format("%I %p %r"), "02 PM 02:30:00 PM");
}

TEST_F(StrftimeTest, RefusesWhatTheRuntimeRefuses) {
    const std::int64_t now = _time64(nullptr);
    std::tm time = *_gmtime64(&now);
    char buffer[16] = "unchanged";
    EXPECT_EQ(zr::strftime(buffer, 8, "%Y-%m-%d", &time), 0u);  // does not fit
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(zr::strftime(buffer, sizeof buffer, "%Q", &time), 0u);
    EXPECT_EQ(zr::strftime(buffer, sizeof buffer, "100%", &time), 0u);
    time.tm_mon = 12;
    EXPECT_EQ(zr::strftime(buffer, sizeof buffer, "%m", &time), 0u);
    EXPECT_EQ(zr::strftime(buffer, sizeof buffer, "%H", &time), 2u);  // the month is not used here
    EXPECT_EQ(zr::strftime(buffer, sizeof buffer, "", &time), 0u);
}

TEST_F(StrftimeTest, TimeLocaleDecidesDatePictures) {
    ASSERT_NE(setlocale(CRT_LC_TIME, "English_United States"), nullptr);
    EXPECT_EQ(Format("%x"), "3/7/2026");
    EXPECT_EQ(Format("%c"), "3/7/2026 9:30:00 AM");
    EXPECT_EQ(Format("%#x"), "Saturday, March 7, 2026");
    ASSERT_NE(setlocale(CRT_LC_TIME, "English_United Kingdom"), nullptr);
    EXPECT_EQ(Format("%x %X"), "07/03/2026 09:30:00");
    ASSERT_NE(setlocale(CRT_LC_TIME, "German_Germany"), nullptr);
    EXPECT_EQ(Format("%A, %x"), "Samstag, 07.03.2026");
    EXPECT_EQ(WideToAnsi(u"M\u00e4rz"), Format("%B"));
    ASSERT_NE(setlocale(CRT_LC_ALL, "C"), nullptr);
    EXPECT_EQ(Format("%x"), "03/07/26");
}

}  // namespace
}  // namespace zr

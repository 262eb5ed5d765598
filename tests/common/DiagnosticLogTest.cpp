#include "common/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <string>

#include "common/TimeFormat.h"
#include "platform/Kernel.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "platform/sim/VirtualClock.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr const char* kTodaysLog = "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log";

class DiagnosticLogTest : public DesktopTest {
protected:
    sim::MachineFacts& facts() { return desktop().machine().facts(); }

    // The run starts at this UTC moment.
    void StartAt(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
        SYSTEMTIME utc{};
        utc.wYear = year;
        utc.wMonth = month;
        utc.wDay = day;
        utc.wHour = hour;
        utc.wMinute = minute;
        utc.wSecond = second;
        sim::BatonGuard guard(desktop().baton());
        desktop().clock().SetStart(utc);
    }

    std::string Content(const std::string& path) {
        return desktop().machine().files().ReadContent(path).value_or("<no file>");
    }
};

TEST_F(DiagnosticLogTest, TheFileIsNamedAfterTheLocalStartDateInTheTemporaryFolder) {
    // The machine's clock starts at 09:30 UTC on the 7th of March 2026, an hour ahead locally.
    EXPECT_EQ(DiagnosticLog::PathForToday(), kTodaysLog);

    // Just after midnight UTC it is already the next day... and five hours behind, still the
    // day before.
    StartAt(2026, 3, 7, 23, 30, 0);
    EXPECT_EQ(DiagnosticLog::PathForToday(),
              "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_080326.log");
    facts().timeZone.biasMinutes = 300;
    StartAt(2026, 3, 8, 2, 0, 0);
    EXPECT_EQ(DiagnosticLog::PathForToday(),
              "C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log");

    // The platform reports the folder with a trailing backslash, whatever it was set to.
    facts().tempPath = "D:\\Logs\\Temp";
    EXPECT_EQ(DiagnosticLog::PathForToday(), "D:\\Logs\\Temp\\ASB_070326.log");
    facts().tempPath.reset();
    EXPECT_EQ(DiagnosticLog::PathForToday(), "\\ASB_070326.log");
}

TEST_F(DiagnosticLogTest, TheBannerOpensTheRunWithUtcAndLocalTimes) {
    const DiagnosticLog log(DiagnosticLog::PathForToday());
    log.WriteStartBanner();
    log.Write("Version 1.0.0.0", LogStamp::UtcTime);
    log.Write("plain", LogStamp::None);
    EXPECT_EQ(Content(kTodaysLog),
              "\r\n"
              "----------------------------------------\r\n"
              "09:30:00 Start 03/07/26 10:30:00 W. Europe Standard Time\r\n"
              "09:30:00 C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log\r\n"
              "09:30:00 Version 1.0.0.0\r\n"
              "plain\r\n");
}

TEST_F(DiagnosticLogTest, StampsStayUtcWhileTheFileDateIsLocal) {
    facts().timeZone = {300, "Eastern Standard Time", "Eastern Daylight Time"};
    StartAt(2026, 3, 8, 2, 15, 30);  // 21:15:30 on the 7th, locally
    const std::string path = DiagnosticLog::PathForToday();
    EXPECT_NE(path.find("ASB_070326.log"), std::string::npos);
    const DiagnosticLog log(path);
    log.WriteStartBanner();
    log.Write("stamped", LogStamp::UtcTime);
    const std::string content = Content(path);
    EXPECT_NE(content.find("02:15:30 Start 03/07/26 21:15:30 Eastern Standard Time\r\n"),
              std::string::npos)
        << content;
    EXPECT_NE(content.find("\r\n02:15:30 stamped\r\n"), std::string::npos) << content;
}

TEST_F(DiagnosticLogTest, ARunAcrossMidnightKeepsWritingToItsStartDaysFile) {
    StartAt(2026, 3, 7, 22, 59, 50);  // 23:59:50 locally
    const DiagnosticLog log(DiagnosticLog::PathForToday());
    log.Write("before midnight", LogStamp::UtcTime);
    Sleep(20'000);
    log.Write("Exit " + FormatLocalTime(_time64(nullptr), "%c"), LogStamp::UtcTime);
    EXPECT_EQ(Content(kTodaysLog),
              "22:59:50 before midnight\r\n23:00:10 Exit 03/08/26 00:00:10\r\n");
    EXPECT_NE(DiagnosticLog::PathForToday(), kTodaysLog);
}

TEST_F(DiagnosticLogTest, EachWriteIsOneLineWithItsLineBreaksShownEscaped) {
    const DiagnosticLog log(kTodaysLog);
    // A page's text that tries to start a line of its own, stamped as the program stamps.
    log.Write("answer\r\n09:30:00 Navigating to: http://evil.example/", LogStamp::UtcTime);
    log.Write("first\nsecond\rthird", LogStamp::None);
    log.Write("", LogStamp::None);
    log.Write(std::string("nul\0byte", 8), LogStamp::None);
    constexpr char kExpected[] =
        "09:30:00 answer\\r\\n09:30:00 Navigating to: http://evil.example/\r\n"
        "first\\nsecond\\rthird\r\n\r\nnul\0byte\r\n";
    EXPECT_EQ(Content(kTodaysLog), std::string(kExpected, sizeof kExpected - 1));
    EXPECT_EQ(DiagnosticLog::SplitLines(Content(kTodaysLog)).size(), 4u);

    // The program's own record of several lines keeps its breaks.
    const DiagnosticLog other("C:\\Users\\candidate\\AppData\\Local\\Temp\\other.log");
    other.WriteLines("record\nUser name : x\n", LogStamp::UtcTime);
    EXPECT_EQ(Content("C:\\Users\\candidate\\AppData\\Local\\Temp\\other.log"),
              "09:30:00 record\nUser name : x\n\r\n");
}

TEST_F(DiagnosticLogTest, ALineThatCannotBeWrittenIsDroppedQuietly) {
    const DiagnosticLog log(kTodaysLog);
    log.Write("one", LogStamp::None);
    // Another program holds the file without sharing it.
    const auto held = desktop().machine().files().HoldOpenByAnotherProgram(
        kTodaysLog, GENERIC_READ | GENERIC_WRITE, 0);
    log.Write("lost", LogStamp::None);
    desktop().machine().files().Release(held);
    log.Write("two", LogStamp::None);
    EXPECT_EQ(Content(kTodaysLog), "one\r\ntwo\r\n");

    // A folder the user may not write to: no file, no complaint, and no handle left open.
    const DiagnosticLog readOnly("C:\\Windows\\ASB_070326.log");
    readOnly.Write("nowhere", LogStamp::UtcTime);
    EXPECT_FALSE(desktop().machine().files().Exists("C:\\Windows\\ASB_070326.log"));
    EXPECT_EQ(desktop().machine().files().OpenFileCount(), 0u);
}

TEST_F(DiagnosticLogTest, TwoRunsOnOneDayAppendToOneFile) {
    {
        const DiagnosticLog first(DiagnosticLog::PathForToday());
        first.WriteStartBanner();
        first.Write("first run", LogStamp::UtcTime);
    }
    Sleep(60'000);
    const DiagnosticLog second(DiagnosticLog::PathForToday());
    second.WriteStartBanner();
    second.Write("second run", LogStamp::UtcTime);
    const std::string content = Content(kTodaysLog);
    const auto firstLine = content.find("09:30:00 first run\r\n");
    const auto secondBanner = content.find("09:31:00 Start");
    ASSERT_NE(firstLine, std::string::npos) << content;
    ASSERT_NE(secondBanner, std::string::npos) << content;
    // The second banner follows the first run's last line, after its empty line and rule.
    EXPECT_EQ(content.substr(firstLine + 20, 44),
              "\r\n----------------------------------------\r\n");
    EXPECT_LT(firstLine, secondBanner);
    EXPECT_TRUE(content.ends_with("09:31:00 second run\r\n"));
}

TEST_F(DiagnosticLogTest, TimesThatDoNotFitFormatAsEmptyText) {
    EXPECT_EQ(FormatUtcTime("%H:%M:%S"), "09:30:00");
    EXPECT_EQ(FormatLocalTime(_time64(nullptr), "%d.%m.%Y %H:%M"), "07.03.2026 10:30");
    EXPECT_EQ(FormatUtcTime(std::string(127, 'x').c_str()), std::string(127, 'x'));
    EXPECT_EQ(FormatUtcTime(std::string(128, 'x').c_str()), "");
    EXPECT_EQ(FormatLocalTime(-1, "%c"), "");  // before 1970: not convertible
}

}  // namespace
}  // namespace zr::test

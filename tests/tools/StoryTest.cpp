// The session's story: events from every record placed on one timeline, in words.
#include <gtest/gtest.h>

#include "lib/Scenario.h"
#include "lib/Story.h"
#include "lib/Transcript.h"
#include "platform/Input.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

// 2026-03-07 09:30:00 UTC.
constexpr std::int64_t kStartUnixMs = 1772875800000;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(KeyCombinationName, KeysAreWrittenAsPeopleWriteThem) {
    EXPECT_EQ(KeyCombinationName({VK_MENU, VK_TAB}), "Alt+Tab");
    EXPECT_EQ(KeyCombinationName({VK_CONTROL, VK_SHIFT, VK_ESCAPE}), "Ctrl+Shift+Esc");
    EXPECT_EQ(KeyCombinationName({VK_LWIN, 'L'}), "Windows+L");
    EXPECT_EQ(KeyCombinationName({VK_MENU, VK_F1 + 3}), "Alt+F4");
}

TEST(DescribeAction, SaysWhatTheCandidateDidAndWhereTheFrontWindowMatters) {
    const Scenario scenario = ParseScenario(R"({"user": {"actions": [
        {"press": ["ALT", "TAB"]},
        {"page": {"type": "19.8 m/s", "into": "speed"}},
        {"page": {"click": "send", "popUp": "https://reference.example/formulae.htm"}},
        {"click": {"class": "AfxFrameOrView", "control": 59392, "button": 32767}},
        {"secure": "Task Manager"}
    ]}})");
    const CandidateStep keys = DescribeAction(scenario.actions[0]);
    EXPECT_EQ(keys.what, "presses Alt+Tab");
    EXPECT_TRUE(keys.tellsFront);
    const CandidateStep typing = DescribeAction(scenario.actions[1]);
    EXPECT_EQ(typing.what, "types \"19.8 m/s\" into speed");
    EXPECT_FALSE(typing.tellsFront);
    EXPECT_EQ(DescribeAction(scenario.actions[2]).what,
              "clicks send in the pop-up \"https://reference.example/formulae.htm\"");
    EXPECT_EQ(DescribeAction(scenario.actions[3]).what, "clicks the toolbar's Back button");
    EXPECT_EQ(DescribeAction(scenario.actions[4]).what,
              "picks \"Task Manager\" on the secure screen");
}

TEST(FormatStory, EventsOfEveryRecordAreToldInTimeOrder) {
    Transcript transcript;
    transcript.startUnixMs = kStartUnixMs;
    transcript.logLines = {"----------------------------------------",
                           "09:30:00 Start 03/07/26 10:30:00 W. Europe Standard Time",
                           "09:30:00 C:\\Users\\candidate\\AppData\\Local\\Temp\\ASB_070326.log",
                           "09:30:00 Protocol launch: arsb:url=abc&v=1",
                           "09:30:04 Navigating to: http://127.0.0.1:8123/question1.htm",
                           "09:30:04 question 1 shown",
                           "09:30:09 Exit 0"};
    const auto warning = resources::FindString(resources::IDS_STARTUP_WARNING);
    ASSERT_TRUE(warning);
    transcript.boxes.push_back(
        {1200, "Ardentis Zeruru", std::string(*warning), MB_OKCANCEL, false, true, IDOK});
    transcript.candidate.push_back({4500, "clicks begin", false, ""});
    transcript.candidate.push_back({6000, "presses Alt+Tab", true, "main frame"});
    transcript.journal.push_back({1800, "SetWindowPlacement", "Shell_TrayWnd \"\" (0x10004)",
                                  "shown", "hidden", "taskbar", "", ""});
    transcript.journal.push_back({1800, "ShowWindow", "MailClient \"Inbox - Mail\" (0x10008)",
                                  "shown", "hidden", "\"Inbox - Mail\"", "", ""});
    transcript.journal.push_back({9000, "SetWindowPlacement", "Shell_TrayWnd \"\" (0x10004)",
                                  "hidden", "shown", "taskbar", "", ""});
    WindowObservation look;
    look.timeMs = 6300;
    look.label = "Alt+Tab swallowed";
    look.windows = {{"cover window", "PresenterClass"}, {"main frame", "AfxFrameOrView"}};
    transcript.windows.push_back(look);

    const std::vector<std::string> story =
        Lines(FormatStory(transcript, {"pictures/01-alt-tab-swallowed.png"}));
    const std::vector<std::string> expected = {
        "00:00  The browser starts from arsb:url=abc&v=1",
        "00:01  The warning box says \"Part of Ardentis Zeruru's security processes may close "
        "applications to prevent them from interfering with the security mechanisms.\"; the "
        "candidate answers OK",
        "00:01  The browser hides the taskbar and \"Inbox - Mail\"",
        // In the same second the candidate's click comes before what it caused.
        "00:04  The candidate clicks begin", "00:04  The browser goes to /question1.htm",
        "00:04  Log: question 1 shown",
        "00:06  The candidate presses Alt+Tab; then in front: main frame",
        "00:06  Look: Alt+Tab swallowed (cover window, main frame) -> "
        "pictures/01-alt-tab-swallowed.png",
        "00:09  The browser ends (0)", "00:09  The browser shows the taskbar", "Exit code 0"};
    EXPECT_EQ(story, expected);
}

TEST(FormatStory, TheLogsStampsAreReadAgainstTheStartAcrossMidnight) {
    Transcript transcript;
    // 23:59:58 UTC.
    transcript.startUnixMs = (kStartUnixMs / 86400000) * 86400000 + 86398000;
    transcript.logLines = {"00:00:03 Navigating to: https://exam.example/start"};
    const std::vector<std::string> story = Lines(FormatStory(transcript, {}));
    ASSERT_EQ(story.size(), 2u);
    EXPECT_EQ(story[0], "00:05  The browser goes to https://exam.example/start");
}

}  // namespace
}  // namespace zr::tools

// scenarios/reference-material.json: pop-ups and the frame with its tab beside the exam, from the
// exam page's buttons to the exit that leaves none of them on the desktop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr const char* kSheet = "https://reference.example/formulae.htm";
constexpr const char* kTables = "https://reference.example/tables.htm";

std::size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST(ReferenceMaterialScenario, PopUpsAndTheFrameComeGoAndLeaveNothingBehind) {
    const Transcript transcript =
        RunScenario(ParseScenario(ScenarioFile("reference-material.json")));
    EXPECT_EQ(transcript.exitCode, 0);
    EXPECT_TRUE(transcript.failures.empty()) << transcript.failures.front().text;
    EXPECT_EQ(transcript.boxes.size(), 1u);  // the start-up warning only
    EXPECT_THAT(transcript.serverRequests, ::testing::ElementsAre("GET /exam.htm: OK"));

    // The page asked for the formula sheet twice; every answer was true.
    std::size_t sheetRequests = 0;
    for (const std::string& line : transcript.logLines) {
        sheetRequests +=
            line.find(std::string("Opening pop-up href='") + kSheet) != std::string::npos;
    }
    EXPECT_EQ(sheetRequests, 2u);
    EXPECT_TRUE(HasLine(transcript, "pop-up answered true"));
    EXPECT_TRUE(HasLine(transcript, "Opening frame width=25%,height=50%,position=right"));
    EXPECT_TRUE(HasLine(transcript, "frame answered true"));
    // Typed in the pop-up through the keyboard filter, sent through window.opener.
    EXPECT_TRUE(HasLine(transcript, "note from the formula sheet: E=mc2"));
    EXPECT_TRUE(HasLine(transcript, "closed pop-ups true, frame true"));

    ASSERT_EQ(transcript.windows.size(), 4u);
    // One window for the sheet (30% of 1920 is 30 x 19 = 570 wide), one for the tables, the
    // frame against the right edge (25% x 50%: 25 x 19 = 475 by 50 x 10 = 500), its tab drawn
    // sideways there (placed in the main view's client area, which starts 2 pixels in).
    const std::vector<std::string>& open = transcript.windows[0].lines;
    EXPECT_EQ(Count(open, std::string("pop-up \"") + kSheet + "\""), 1u);
    EXPECT_THAT(open, Contains(std::string("pop-up \"") + kSheet + "\" \"\" (100,80)-(670,480)"));
    EXPECT_THAT(open, Contains(std::string("pop-up \"") + kTables + "\" \"\" (760,80)-(1160,380)"));
    EXPECT_THAT(open, Contains("frame window \"Notes\" (1445,290)-(1920,790)"));
    EXPECT_THAT(open, Contains("  owner-drawn button 1200 \"Notes\" (1901,517)-(1922,566)"));
    EXPECT_THAT(open, Contains("  edge raised left top bottom"));
    EXPECT_THAT(open, Contains("  text #000000 \"Notes\" turned 1.570795"));

    // Closed by its caption: the frame is hidden, the tab stays; the tab brings it back.
    const std::vector<std::string>& tucked = transcript.windows[1].lines;
    EXPECT_EQ(Count(tucked, "frame window "), 0u);
    EXPECT_EQ(Count(tucked, "owner-drawn button 1200"), 1u);
    const std::vector<std::string>& back = transcript.windows[2].lines;
    EXPECT_EQ(Count(back, "frame window "), 1u);
    EXPECT_EQ(Count(back, "owner-drawn button 1200"), 0u);

    // The page closed everything.
    const std::vector<std::string>& closed = transcript.windows[3].lines;
    EXPECT_EQ(Count(closed, "pop-up "), 0u);
    EXPECT_EQ(Count(closed, "frame window "), 0u);
    EXPECT_EQ(Count(closed, "owner-drawn button"), 0u);

    // No dialog is left when the exit gives the taskbar back.
    const std::size_t taskbarBack =
        FindEntry(transcript, 0, "SetWindowPlacement", "Shell_TrayWnd", "visible");
    ASSERT_LT(taskbarBack, transcript.journal.size());
    std::size_t created = 0;
    std::size_t destroyed = 0;
    for (std::size_t i = 0; i < taskbarBack; ++i) {
        const sim::JournalEntry& entry = transcript.journal[i];
        if (entry.target.find("#32770") != std::string::npos) {
            created += entry.call == "CreateDialogParamA" && entry.after == "created";
            destroyed += entry.call == "DestroyWindow" && entry.after == "destroyed";
        }
    }
    EXPECT_EQ(destroyed, 3u);  // two pop-ups and the frame
    EXPECT_EQ(created, destroyed) << FormatTranscript(transcript);
    EXPECT_THAT(FormatTranscript(transcript), HasSubstr("== Windows"));
}

}  // namespace
}  // namespace zr::tools

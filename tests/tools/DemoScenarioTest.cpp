// The demo's exam (scenarios/demo.json with the pages of pages/) run end to end on the
// simulated desktop against the in-process reference server: every request verified, the
// windows named by what they are, and the story told from what the run recorded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "lib/ScenarioRunner.h"
#include "lib/Story.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

using ::testing::HasSubstr;

const Transcript& DemoTranscript() {
    // One run serves every case: the session takes a while, and nothing here changes it.
    static const Transcript transcript = [] {
        const Scenario scenario = ScenarioWithFolders("demo.json");
        RunOptions options;
        options.story = true;
        return RunScenario(scenario, EngineKind::Sim, options);
    }();
    return transcript;
}

const CandidateStep* StepStarting(const Transcript& transcript, const std::string& what) {
    const auto step = std::find_if(
        transcript.candidate.begin(), transcript.candidate.end(),
        [&what](const CandidateStep& candidate) { return candidate.what.starts_with(what); });
    return step != transcript.candidate.end() ? &*step : nullptr;
}

const WindowObservation* LookLabelled(const Transcript& transcript, const std::string& label) {
    for (const WindowObservation& look : transcript.windows) {
        if (look.label.starts_with(label)) {
            return &look;
        }
    }
    return nullptr;
}

std::string ClassOf(const WindowObservation& look, const std::string& name) {
    for (const ObservedWindow& window : look.windows) {
        if (window.name == name) {
            return window.className;
        }
    }
    return "(not shown)";
}

TEST(DemoScenario, TheExamRunsEndToEndAndTheServerVerifiesEveryRequest) {
    const Transcript& transcript = DemoTranscript();
    EXPECT_EQ(transcript.exitCode, 0);
    for (const sim::Failure& failure : transcript.failures) {
        ADD_FAILURE() << failure.text;
    }
    ASSERT_GE(transcript.serverRequests.size(), 7u);
    for (const std::string& request : transcript.serverRequests) {
        EXPECT_THAT(request, HasSubstr(": OK")) << request;
    }
    EXPECT_THAT(transcript.serverRequests,
                ::testing::Contains("POST /received.htm: OK [sheet: pendulum.csv, 48 bytes]"));
    EXPECT_THAT(transcript.serverRequests, ::testing::Contains("GET /question3.htm: OK"));
    // What the pages wrote through window.external.
    EXPECT_TRUE(HasLine(transcript, "start page of Physics, paper 1 in browser "));
    EXPECT_TRUE(HasLine(transcript, "question 2 shown"));
    EXPECT_TRUE(HasLine(transcript, "the candidate opened the withdrawn question 3"));
    EXPECT_TRUE(HasLine(transcript, "results handed back to the course page: "));
    EXPECT_TRUE(HasLine(transcript, "Exit "));
}

TEST(DemoScenario, WindowsAreNamedByWhatTheyAreAndTheJsonKeepsTheirClasses) {
    const Transcript& transcript = DemoTranscript();
    const WindowObservation* splash = LookLabelled(transcript, "the splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_THAT(ClassOf(*splash, "splash"), ::testing::StartsWith("Afx:"));
    EXPECT_EQ(ClassOf(*splash, "main frame"), "AfxFrameOrView");
    EXPECT_EQ(ClassOf(*splash, "cover window"), "PresenterClass");

    const WindowObservation* reference = LookLabelled(transcript, "the formula sheet");
    ASSERT_NE(reference, nullptr);
    EXPECT_NE(ClassOf(*reference, "pop-up \"https://reference.example/formulae.htm\""),
              "(not shown)");
    EXPECT_NE(ClassOf(*reference, "frame window"), "(not shown)");

    // Every change to the taskbar and to the program's own windows is named; the raw target
    // stays beside the name.
    bool taskbar = false;
    for (const sim::JournalEntry& entry : transcript.journal) {
        if (entry.target.starts_with("Shell_TrayWnd ")) {
            EXPECT_EQ(entry.targetName, "taskbar");
            taskbar = true;
        }
        if (entry.target.starts_with("Afx") || entry.target.starts_with("PresenterClass")) {
            EXPECT_FALSE(entry.targetName.empty()) << entry.target;
        }
    }
    EXPECT_TRUE(taskbar);
    const std::string text = FormatTranscript(transcript);
    EXPECT_THAT(text, HasSubstr(" taskbar: "));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Afx:0x")));

    const nlohmann::json json = TranscriptToJson(transcript);
    bool rawKept = false;
    for (const nlohmann::json& entry : json["journal"]) {
        if (entry["targetName"] == "taskbar") {
            EXPECT_THAT(entry["target"].get<std::string>(), ::testing::StartsWith("Shell_TrayWnd"));
            rawKept = true;
        }
    }
    EXPECT_TRUE(rawKept);
    EXPECT_EQ(json["windows"][0]["windows"][0].contains("class"), true);
}

TEST(DemoScenario, TheStoryTellsWhatTheCandidateDidAndWhatStayedInFront) {
    const Transcript& transcript = DemoTranscript();
    for (const char* keys : {"presses Alt+Tab", "presses Ctrl+Shift+Esc"}) {
        const CandidateStep* step = StepStarting(transcript, keys);
        ASSERT_NE(step, nullptr) << keys;
        EXPECT_EQ(step->inFront, "main frame") << keys;
    }
    // The task manager came up from the secure screen and the browser ended it.
    const CandidateStep* taskManager = StepStarting(transcript, "picks \"Task Manager\"");
    ASSERT_NE(taskManager, nullptr);
    EXPECT_EQ(taskManager->inFront, "main frame");
    // At the end the desktop is the candidate's again.
    EXPECT_NE(transcript.candidate.back().inFront, "main frame");

    const std::string story = FormatStory(transcript, {});
    EXPECT_THAT(story, HasSubstr("The warning box says \"Part of Ardentis Zeruru's security"));
    EXPECT_THAT(story, HasSubstr("The candidate presses Alt+Tab; then in front: main frame"));
    EXPECT_THAT(story, HasSubstr("The browser goes to /question1.htm"));
    EXPECT_THAT(story, HasSubstr("hides the taskbar"));
    EXPECT_THAT(story, HasSubstr("shows the taskbar"));
    EXPECT_THAT(story, HasSubstr("ends Taskmgr.exe"));
    EXPECT_THAT(story, HasSubstr("Exit code 0"));
}

}  // namespace
}  // namespace zr::tools

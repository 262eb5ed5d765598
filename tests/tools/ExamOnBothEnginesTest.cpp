// The demo's exam (scenarios/demo.json on the pages of pages/) on both engines, against the
// scenario's own server: the log and the server's requests agree wherever the engines should,
// and each place where they part is named below. Skipped when Chromium is not installed.
//
// Chromium's pages run on real time, so the Chromium session takes as long as the exam does
// (about 35 seconds). Nothing here waits on a clock: the candidate waits for a page on its way
// before acting in it (with a generous limit), and the desktop's clock keeps the scenario's
// spacing of the steps for the pages too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/chromium/ChromiumProcess.h"
#include "lib/ScenarioRunner.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

using ::testing::Contains;

// The lines without the last one that reads `line`.
std::vector<std::string> WithoutLast(std::vector<std::string> lines, const std::string& line) {
    const auto found = std::find(lines.rbegin(), lines.rend(), line);
    if (found != lines.rend()) {
        lines.erase(std::next(found).base());
    }
    return lines;
}

class ExamOnBothEngines : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = engine::chromium::ChromiumMissingReason();
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
};

TEST_F(ExamOnBothEngines, TheDemosExamAgreesOnChromiumWhereTheEnginesShould) {
    const Scenario scenario = ScenarioWithFolders("demo.json");
    const Transcript simulated = RunScenario(scenario, EngineKind::Sim);
    const Transcript chromium = RunScenario(scenario, EngineKind::Chromium);
    ASSERT_TRUE(simulated.failures.empty()) << FormatTranscript(simulated);
    EXPECT_TRUE(chromium.failures.empty()) << FormatTranscript(chromium);
    EXPECT_EQ(simulated.exitCode, 0);
    EXPECT_EQ(chromium.exitCode, 0);

    // The requests, each verified after the run. Where they part:
    // 1. Back from the withdrawn question to question 2, which a form posted: the simulated
    //    engine posts the form again; Chromium shows the page from its cache, and the server
    //    hears nothing.
    // 2. The upload: Chromium sends one value per header name, so the multipart post keeps the
    //    page's own Content-Type (without it the upload is unreadable) and lacks the form type
    //    the browser view adds beside it, which the server's check asks for. The scenario's
    //    server answers every request and verifies it after the run, so the session goes on
    //    (zeruru-admin serve answers the refusal, scripts/demo.sh --engine=chromium shows it).
    const std::string repost = "POST /question2.htm: OK";
    const std::string upload = "POST /received.htm: OK [sheet: pendulum.csv, 48 bytes]";
    ASSERT_EQ(std::count(simulated.serverRequests.begin(), simulated.serverRequests.end(), repost),
              2);
    EXPECT_THAT(simulated.serverRequests, Contains(upload));
    std::vector<std::string> expected = WithoutLast(simulated.serverRequests, repost);
    std::replace(expected.begin(), expected.end(), upload,
                 std::string("POST /received.htm: REFUSED the Content-Type header is not "
                             "application/x-www-form-urlencoded [sheet: pendulum.csv, 48 bytes]"));
    EXPECT_EQ(chromium.serverRequests, expected) << FormatTranscript(chromium);

    // The log: the navigations, what the pages wrote through window.external (synchronously:
    // each in its place among the navigations), their console lines and the withdrawn
    // question's script error with its address and line, the results handed back to the
    // candidate's own browser, the lockdown's lines and the exit. Only the script error's
    // wording is the engine's own.
    const std::vector<std::string> log = ComparableLog(chromium);
    EXPECT_EQ(log, ComparableLog(simulated)) << FormatTranscript(chromium);
    EXPECT_THAT(log, Contains("<time> log: question 2: waiting for the measurement sheet"));
    EXPECT_THAT(log, Contains("<time> error: <the engine's words> "
                              "http://127.0.0.1:<port>/question3.htm line 16"));
    EXPECT_THAT(log, Contains("<time> results handed back to the course page: yes"));
}

}  // namespace
}  // namespace zr::tools

// A whole session on the Chromium engine against the reference assessment server on loopback:
// every request, the page's own navigation included, arrives with headers the server's verifier
// accepts; the page's window.external calls reach the bridge synchronously; console lines and
// a script error, with its line, reach the log. Skipped when Chromium is not installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/RequestTime.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/chromium/ChromiumProcess.h"
#include "lib/BrowserRun.h"
#include "lib/LaunchEncoder.h"
#include "lib/ReferenceServer.h"
#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "platform/Input.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

PageMap ExamPages() {
    return {
        {"/start.htm",
         "<html><head><title>Exam</title></head><body>\n"
         "<script>\n"
         "external.SB_Register();\n"
         "external.SB_SetCanExit(true);\n"
         "external.SB_WriteLog('page ' + external.SB_GetVersion());\n"
         "console.log('start loaded');\n"
         "setTimeout(function () { location.href = '/question.htm?n=1'; }, 200);\n"
         "</script>\n"
         "</body></html>"},
        {"/question.htm",
         "<html><body>\n"
         "<script>external.SB_Register(); console.warn('question shown');</script>\n"
         "<script>\n"
         "\n"
         "notDefined();\n"  // line 5
         "</script></body></html>"},
    };
}

class ChromiumSessionTest : public test::DefaultMachineTest {
protected:
    void SetUp() override {
        if (const std::string missing = engine::chromium::ChromiumMissingReason();
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
};

TEST_F(ChromiumSessionTest, EveryRequestPassesTheServersVerificationAndThePageReachesTheBridge) {
    const std::int64_t sessionStart = *ParseRequestTime("07:03:2026:09:30");
    ReferenceServer server(ExamPages());
    ASSERT_TRUE(server.Start());
    engine::chromium::ChromiumEngine browserEngine;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"security processes", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
        desktop().user().CloseWindow({"AfxFrameOrView", "", -1}, 4000);
        desktop().user().ExpectBox({"will now close", std::nullopt, sim::BoxAnswer::PressKey('Y')});
    }
    const BrowserRun run = RunBrowser(MakeUrlFormLink(server.Url("/start.htm")), browserEngine);
    server.Stop();

    EXPECT_EQ(run.exitCode, 0);
    const std::vector<ServedRequest> requests = server.requests();
    std::vector<std::string> targets;
    for (const ServedRequest& request : requests) {
        targets.push_back(request.target);
        const std::optional<std::string> refusal =
            VerifyServedRequest(request, VerifyOptions{sessionStart, 10});
        EXPECT_EQ(refusal, std::nullopt) << request.target << ": " << refusal.value_or("");
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"/start.htm", "/question.htm?n=1"}));

    const std::vector<std::string> log = LogFileLines(desktop(), run.logPath);
    EXPECT_THAT(log, Contains("Navigating to: " + server.Url("/start.htm")));
    EXPECT_THAT(log, Contains("Navigating to: " + server.Url("/question.htm?n=1")));
    EXPECT_THAT(log, Contains("log: start loaded"));
    EXPECT_THAT(log, Contains("warn: question shown"));
    EXPECT_THAT(log, Contains(HasSubstr("page Ardentis Zeruru version ")));
    bool scriptError = false;
    for (const std::string& line : log) {
        scriptError = scriptError || (line.starts_with("error: ") &&
                                      line.ends_with(server.Url("/question.htm?n=1") + " line 5"));
    }
    EXPECT_TRUE(scriptError) << ::testing::PrintToString(log);
}

TEST(ChromiumSessionScenario, TheExamSessionRunsOnChromiumAsOnTheSimulatedEngine) {
    if (const std::string missing = engine::chromium::ChromiumMissingReason(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const Scenario scenario = ParseScenario(ScenarioFile("exam-session.json"));
    const Transcript simulated = RunScenario(scenario, EngineKind::Sim);
    const Transcript chromium = RunScenario(scenario, EngineKind::Chromium);
    EXPECT_EQ(chromium.exitCode, simulated.exitCode);
    EXPECT_TRUE(chromium.failures.empty()) << FormatTranscript(chromium);
    // The same requests, each verified, the uploaded file byte for byte; but Chromium sends one
    // value per header name, so a multipart post keeps the page's own Content-Type (without it
    // the upload is unreadable) and lacks the form type the browser view adds beside it, which
    // the server's check asks for.
    std::vector<std::string> expected = simulated.serverRequests;
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(expected[2], "POST /upload.htm: OK [file: answer.bin, 28 bytes]");
    expected[2] =
        "POST /upload.htm: REFUSED the Content-Type header is not "
        "application/x-www-form-urlencoded [file: answer.bin, 28 bytes]";
    EXPECT_EQ(chromium.serverRequests, expected) << FormatTranscript(chromium);
    EXPECT_EQ(ComparableLog(chromium), ComparableLog(simulated)) << FormatTranscript(chromium);
}

}  // namespace
}  // namespace zr::tools

// A whole session against the reference assessment server on loopback: the first navigation,
// a link, a form post with a binary file and a refresh each arrive with the five headers and a
// code the server's verifier accepts; the page registers, sets settings and writes to the log
// through window.external; console output and a script error reach the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ASBApp.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "browser/RequestTime.h"
#include "engine/sim/SimEngine.h"
#include "lib/BrowserRun.h"
#include "lib/LaunchEncoder.h"
#include "lib/PageActions.h"
#include "lib/ReferenceServer.h"
#include "platform/Input.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// The file the candidate uploads: zero bytes and bytes above 127 included.
const std::string kUpload("\x00\x01\x02\xfe\xff\x00PK\x03\x04\x00 end", 15);

PageMap ExamPages() {
    return {
        {"/start.htm",
         "<html><head><title>Exam</title></head><body>\n"
         "<script>\n"
         "external.SB_Register();\n"
         "external.SB_SetCanPrint(true);\n"
         "external.SB_SetCanExit(true);\n"
         "external.SB_WriteLog('page ' + external.SB_GetVersion());\n"
         "console.log('start loaded');\n"
         "</script>\n"
         "<a id='next' href='/question.htm?n=1'>next</a>\n"
         "</body></html>"},
        {"/question.htm",
         "<html><body>\n"
         "<form id='answer' method='post' action='/upload.htm' enctype='multipart/form-data'>\n"
         "<input type='file' id='file' name='file'>\n"
         "</form>\n"
         "<script>external.SB_Register(); console.warn('question shown');</script>\n"
         "<script>\n"
         "\n"
         "\n"
         "\n"
         "\n"
         "\n"
         "notDefined();\n"  // line 12
         "</script></body></html>"},
        {"/upload.htm",
         "<html><body><script>external.SB_Register();</script>received</body></html>"},
    };
}

using ExamSessionTest = test::DefaultMachineTest;

TEST_F(ExamSessionTest, EveryRequestOfTheSessionPassesTheServersVerification) {
    // The server checks the request time against the session's clock, which starts at the
    // machine's start date.
    const std::int64_t sessionStart = *ParseRequestTime("07:03:2026:09:30");
    ReferenceServer server(ExamPages());
    ASSERT_TRUE(server.Start());
    engine::sim::SimEngine browserEngine;
    {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"security processes", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
        SchedulePageAction(desktop(), browserEngine,
                           {PageAction::Kind::Click, "next", "", "", 3000, ""});
        SchedulePageAction(desktop(), browserEngine,
                           {PageAction::Kind::ChooseFile, "file", kUpload, "answer.bin", 1000, ""});
        SchedulePageAction(desktop(), browserEngine,
                           {PageAction::Kind::Submit, "answer", "", "", 100, ""});
        // The Refresh command: the last navigation again, with its body.
        ScheduleInBrowser(
            desktop(), browserEngine,
            [] {
                if (CASBApp* app = CASBApp::Current(); app != nullptr && app->mainView) {
                    app->mainView->ReloadLastNavigation();
                }
            },
            1000);
        desktop().user().CloseWindow({"AfxFrameOrView", "", -1}, 3000);
        desktop().user().ExpectBox({"will now close", std::nullopt, sim::BoxAnswer::PressKey('Y')});
    }
    const BrowserRun run = RunBrowser(MakeUrlFormLink(server.Url("/start.htm")), browserEngine);
    server.Stop();

    EXPECT_EQ(run.exitCode, 0);
    const std::vector<ServedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/start.htm");
    EXPECT_EQ(requests[1].target, "/question.htm?n=1");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].target, "/upload.htm");
    // Every byte of the file arrives, its zero bytes included.
    ASSERT_EQ(requests[2].files.size(), 1u);
    EXPECT_EQ(requests[2].files[0].fileName, "answer.bin");
    EXPECT_EQ(requests[2].files[0].content, kUpload);
    // The refresh posts the same body again.
    EXPECT_EQ(requests[3].target, "/upload.htm");
    EXPECT_EQ(requests[3].method, "POST");
    // ... as the same upload, readable as one: its multipart type and boundary went with it.
    ASSERT_EQ(requests[3].files.size(), 1u);
    EXPECT_EQ(requests[3].files[0].content, kUpload);
    for (const ServedRequest& request : requests) {
        const std::optional<std::string> refusal =
            VerifyServedRequest(request, VerifyOptions{sessionStart, 10});
        EXPECT_EQ(refusal, std::nullopt) << request.target << ": " << refusal.value_or("");
    }

    const std::vector<std::string> log = LogFileLines(desktop(), run.logPath);
    EXPECT_THAT(log, Contains("Navigating to: " + server.Url("/start.htm")));
    EXPECT_THAT(log, Contains("Navigating to: " + server.Url("/question.htm?n=1")));
    EXPECT_THAT(log, Contains("log: start loaded"));
    EXPECT_THAT(log, Contains("warn: question shown"));
    EXPECT_THAT(log, Contains(HasSubstr("page Ardentis Zeruru version ")));
    bool scriptError = false;
    for (const std::string& line : log) {
        scriptError = scriptError || (line.starts_with("error: ") &&
                                      line.ends_with(server.Url("/question.htm?n=1") + " line 12"));
    }
    EXPECT_TRUE(scriptError) << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace zr::tools

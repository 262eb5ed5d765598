// Sessions against the reference assessment server (what `zeruru-admin serve` runs): every
// request the exam server receives must pass its verification, and another server must never
// receive the headers or the candidate's upload. A form's query and a link's query with "+",
// ";" and ",", a link with a control byte to another server, an upload followed by a foreign
// page and F5, a frame on the exam server, and a machine whose engine reports no user agent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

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

namespace zr::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kUpload("answer\0with zero bytes\xff", 24);

// Every page registers itself and allows Refresh, as an exam's pages do.
std::string ExamPage(const std::string& body) {
    return "<html><body><script>external.SB_Register(); external.SB_SetCanRefresh(true);"
           "</script>\n" +
           body + "\n</body></html>";
}

class ServedRequestsTest : public test::DefaultMachineTest {
protected:
    void SetUp() override {
        test::DefaultMachineTest::SetUp();
        ASSERT_TRUE(foreign.Start());
        // The exam's pages link to the other server, whose port is known only now.
        const std::string away = ForeignUrl("/page.htm");
        const std::string tab = ForeignUrl("/a\tb.htm");
        exam = std::make_unique<ReferenceServer>(PageMap{
            {"/start.htm",
             ExamPage("<form id='search' action='/search.htm'><input name='q' value='two words'>"
                      "<input name='list' value='a;b,c'></form>\n"
                      "<a id='upload' href='/upload-form.htm'>upload</a>\n"
                      "<a id='framed' href='/framed.htm'>framed</a>\n"
                      "<a id='tab' href='" +
                      tab + "'>tab</a>")},
            {"/search.htm",
             ExamPage("<a id='literal' href=\"/search.htm?q=two+words&list=a;b,c'd\">"
                      "literal</a>")},
            {"/upload-form.htm",
             ExamPage("<form id='answer' method='post' action='/upload.htm' "
                      "enctype='multipart/form-data'><input type='file' id='file' name='file'>"
                      "</form>")},
            {"/upload.htm", ExamPage("<a id='away' href='" + away + "'>away</a>")},
            {"/framed.htm", ExamPage("<iframe id='part' src='/part.htm'></iframe>")},
            {"/part.htm", "<html><body>a part of the exam</body></html>"},
        });
        ASSERT_TRUE(exam->Start());
        sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {"security processes", std::nullopt, sim::BoxAnswer::PressKey(VK_RETURN)});
    }

    // Another server on this machine, named differently from the exam server.
    std::string ForeignUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(foreign.port()) + path;
    }

    void Page(PageAction::Kind kind, const std::string& target, std::string text = {},
              std::string fileName = {}) {
        SchedulePageAction(desktop(), browserEngine,
                           {kind, target, std::move(text), std::move(fileName), 2000, {}});
    }
    void PressF5() {
        sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey(VK_F5, 2000);
    }

    // Runs the session from the start page to the candidate's closing it; the steps are
    // scheduled before.
    void RunSession() {
        {
            sim::BatonGuard guard(desktop().baton());
            desktop().user().CloseWindow({"AfxFrameOrView", "", -1}, 3000);
            desktop().user().ExpectBox(
                {"will now close", std::nullopt, sim::BoxAnswer::PressKey('Y')});
        }
        const BrowserRun run = RunBrowser(MakeUrlFormLink(exam->Url("/start.htm")), browserEngine);
        exam->Stop();
        foreign.Stop();
        EXPECT_EQ(run.exitCode, 0);
    }

    // The exam server's requests, each checked against the session's clock.
    std::vector<std::string> ExamTargets() {
        const VerifyOptions options{*ParseRequestTime("07:03:2026:09:30"), 10};
        std::vector<std::string> targets;
        for (const ServedRequest& request : exam->requests()) {
            const std::optional<std::string> refusal = VerifyServedRequest(request, options);
            EXPECT_EQ(refusal, std::nullopt)
                << request.method << " " << request.target << ": " << refusal.value_or("");
            targets.push_back(request.method + " " + request.target);
        }
        return targets;
    }

    // The other server's requests: never a header of the five, a body or a file, so that it
    // refuses each of them.
    std::vector<std::string> ForeignTargets() {
        std::vector<std::string> targets;
        for (const ServedRequest& request : foreign.requests()) {
            for (const char* name : {"ASB-SecurityCode", "MSIE-Version", "Request-Time"}) {
                EXPECT_EQ(request.headerText.find(name), std::string::npos)
                    << request.target << " carries " << name;
            }
            EXPECT_EQ(request.body.find("answer"), std::string::npos) << request.target;
            EXPECT_TRUE(request.files.empty()) << request.target;
            EXPECT_THAT(VerifyServedRequest(request, {}).value_or("passed"), HasSubstr("missing"));
            targets.push_back(request.method + " " + request.target);
        }
        return targets;
    }

    ReferenceServer foreign{{{"/page.htm", "<html><body>another server</body></html>"}}};
    std::unique_ptr<ReferenceServer> exam;
    engine::sim::SimEngine browserEngine;
};

// --- what the server can verify ---------------------------------------------------------------

TEST_F(ServedRequestsTest, QueriesWithPlusSemicolonAndCommaGoOutAsWrittenAndPass) {
    Page(PageAction::Kind::Submit, "search");
    Page(PageAction::Kind::Click, "literal");
    RunSession();

    EXPECT_THAT(ExamTargets(),
                ElementsAre("GET /start.htm", "GET /search.htm?q=two+words&list=a%3Bb%2Cc",
                            "GET /search.htm?q=two+words&list=a;b,c'd"));
}

TEST_F(ServedRequestsTest, AFrameOnTheExamServerLoadsInItsFrameAndRefreshKeepsThePage) {
    Page(PageAction::Kind::Click, "framed");
    PressF5();
    RunSession();

    // Refresh reloads the framing page (and so its frame), never the frame's page alone.
    EXPECT_THAT(ExamTargets(), ElementsAre("GET /start.htm", "GET /framed.htm", "GET /part.htm",
                                           "GET /framed.htm", "GET /part.htm"));
}

TEST_F(ServedRequestsTest, AMachineWithoutAnEngineUserAgentStillSendsCodesThatPass) {
    desktop().machine().facts().userAgent.reset();
    Page(PageAction::Kind::Submit, "search");
    RunSession();

    EXPECT_THAT(ExamTargets(), ElementsAre("GET /start.htm", StartsWith("GET /search.htm?")));
    for (const ServedRequest& request : exam->requests()) {
        const std::string userAgent = ParseHeaderBlock(request.headerText).headers.at("User-Agent");
        EXPECT_THAT(userAgent, StartsWith("Ardentis Zeruru version ASWindows/"));
        EXPECT_EQ(userAgent.find(' ', userAgent.rfind('/')), std::string::npos) << userAgent;
    }
}

// --- what leaves the machine ------------------------------------------------------------------

TEST_F(ServedRequestsTest, ALinkWithAControlByteToAnotherServerCarriesNoHeaders) {
    Page(PageAction::Kind::Click, "tab");
    RunSession();

    EXPECT_THAT(ExamTargets(), ElementsAre("GET /start.htm"));
    EXPECT_THAT(ForeignTargets(), ElementsAre("GET /a%09b.htm"));
}

TEST_F(ServedRequestsTest, AnUploadThenAnotherServersPageAndF5SendNothingThere) {
    Page(PageAction::Kind::Click, "upload");
    Page(PageAction::Kind::ChooseFile, "file", kUpload, "answer.bin");
    Page(PageAction::Kind::Submit, "answer");
    Page(PageAction::Kind::Click, "away");
    PressF5();
    RunSession();

    EXPECT_THAT(ExamTargets(),
                ElementsAre("GET /start.htm", "GET /upload-form.htm", "POST /upload.htm"));
    const std::vector<ServedRequest> requests = exam->requests();
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(requests[2].files.size(), 1u);
    EXPECT_EQ(requests[2].files[0].content, kUpload);
    EXPECT_THAT(ForeignTargets(), ElementsAre("GET /page.htm", "GET /page.htm"));
}

}  // namespace
}  // namespace zr::tools

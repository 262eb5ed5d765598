// The main view on the simulated engine: the extra request headers on the wire, the re-issue
// of navigations to the launch server, the navigation policy, the error-page rule, refresh, new
// windows, and what page scripts report reaching the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ApplicationKeyboardHost.h"
#include "app/PlatformProbes.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "browser/BrowserViewFixture.h"
#include "browser/RequestTime.h"
#include "browser/SecurityCode.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/CandidateActions.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

namespace zr::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kNext = "http://exam.test/next.htm";

std::vector<std::string> ExtraHeaderNames(const engine::sim::HttpRequest& request) {
    std::vector<std::string> names;
    for (const auto& header : request.headers) {
        if (header.name == "User-Agent" || header.name == "MSIE-Version" ||
            header.name == "Request-Time" || header.name == "ASB-SecurityCode" ||
            (header.name == "Content-Type" &&
             header.value == "application/x-www-form-urlencoded")) {
            names.push_back(header.name);
        }
    }
    return names;
}

class MainViewTest : public BrowserViewFixture {
protected:
    // The code the server expects for `url` with the headers the request carried.
    static std::string ExpectedCode(const std::string& url,
                                    const engine::sim::HttpRequest& request) {
        const SecurityCodeInputs inputs = SecurityCodeInputsForUrl(
            url, HeaderOf(request, "MSIE-Version"), HeaderOf(request, "User-Agent"),
            HeaderOf(request, "Request-Time"));
        return KeyedSecurityCode(SecurityCodeMessage(inputs),
                                 std::string(CASBApp::kBuiltInHmacKey));
    }
    engine::sim::CandidateActions Candidate() { return engine::sim::CandidateActions(Browser()); }
};

TEST_F(MainViewTest, TheFirstNavigationCarriesTheFiveHeadersInOrderWithAValidCode) {
    Serve(kStart, "<html><body>start</body></html>");
    Start();

    ASSERT_EQ(Requests().size(), 1u);
    const engine::sim::HttpRequest& request = Requests()[0];
    EXPECT_THAT(ExtraHeaderNames(request), ElementsAre("User-Agent", "MSIE-Version", "Request-Time",
                                                       "Content-Type", "ASB-SecurityCode"));
    EXPECT_EQ(HeaderOf(request, "User-Agent"), "Ardentis Zeruru version ASWindows/" +
                                                   GetFileVersionText() + " " +
                                                   view->m_strDefaultUserAgent);
    EXPECT_EQ(HeaderOf(request, "MSIE-Version"), "11.0");
    EXPECT_EQ(HeaderOf(request, "Request-Time"), FormatRequestTime(_time64(nullptr)));
    EXPECT_EQ(HeaderOf(request, "ASB-SecurityCode"), ExpectedCode(kStart, request));
    // The headers were there from the start: logged, not re-issued.
    EXPECT_THAT(ViewLog(), ElementsAre(std::string("Navigating to: ") + kStart));
}

TEST_F(MainViewTest, ALinkIsReissuedOnceWithTheHeadersAndClearsTheRegistration) {
    Serve(kStart, "<html><body><a id='next' href='next.htm'>next</a></body></html>");
    Serve(kNext, "<html><body>next</body></html>");
    Start();
    RunPageScript("external.SB_Register()");
    ASSERT_EQ(app->external->PageRegistered(), 1);

    ASSERT_TRUE(Candidate().Click("next"));
    RunFor(500);

    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].url, kNext);
    EXPECT_EQ(ExtraHeaderNames(Requests()[1]).size(), 5u);
    EXPECT_EQ(HeaderOf(Requests()[1], "ASB-SecurityCode"), ExpectedCode(kNext, Requests()[1]));
    // The cancelled first pass logs nothing; the re-issued second one is logged.
    EXPECT_THAT(ViewLog(), ElementsAre(std::string("Navigating to: ") + kStart,
                                       std::string("Navigating to: ") + kNext));
    EXPECT_EQ(app->external->PageRegistered(), 0);
}

TEST_F(MainViewTest, AnUploadKeepsItsZeroBytesAndRefreshSendsTheSameBodyAgain) {
    Serve(kStart,
          "<html><body><form id='upload' method='post' enctype='multipart/form-data' "
          "action='next.htm'><input type='file' id='file' name='file'></form></body></html>");
    Serve(kNext, "<html><body>received</body></html>");
    Start();
    const std::string bytes("\x00\x01\x00\xff PK\x00\x00 end\x00", 14);

    ASSERT_TRUE(Candidate().ChooseFile("file", "answer.bin", bytes));
    ASSERT_TRUE(Candidate().Submit("upload"));
    RunFor(500);

    ASSERT_EQ(Requests().size(), 2u);
    const engine::sim::HttpRequest post = Requests()[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_NE(post.body.find(bytes), std::string::npos) << "the file's bytes arrived changed";
    EXPECT_EQ(std::string(view->lastPostData().begin(), view->lastPostData().end()), post.body);
    // The multipart type stays, and the form line is still added.
    EXPECT_THAT(HeaderOf(post, "Content-Type"), HasSubstr("multipart/form-data"));
    EXPECT_EQ(ExtraHeaderNames(post).size(), 5u);

    view->ReloadLastNavigation();
    RunFor(500);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[2].body, post.body);
    EXPECT_EQ(ExtraHeaderNames(Requests()[2]).size(), 5u);
}

// --- what leaves the machine -----------------------------------------------------------------

TEST_F(MainViewTest, RefreshSendsTheBodyOnlyToTheAddressItWasSentTo) {
    constexpr const char* kElsewhere = "http://elsewhere.test/page.htm";
    constexpr const char* kService = "http://mathglyph-cdn.net/render.htm";
    Serve(kStart,
          "<html><body><form id='upload' method='post' enctype='multipart/form-data' "
          "action='next.htm'><input type='file' id='file' name='file'></form></body></html>");
    Serve(kNext, "<html><body><a id='other' href='http://elsewhere.test/page.htm'>other</a>"
                 "</body></html>");
    Serve(kElsewhere, "<html><body><a id='service' href='http://mathglyph-cdn.net/render.htm'>"
                      "formula</a></body></html>");
    Serve(kService, "<html><body>formula</body></html>");
    Start();
    ASSERT_TRUE(Candidate().ChooseFile("file", "answer.bin", "the candidate's answer"));
    ASSERT_TRUE(Candidate().Submit("upload"));
    RunFor(500);

    // A link to another server, then Refresh: a plain reload there, no body, no page headers.
    ASSERT_TRUE(Candidate().Click("other"));
    RunFor(500);
    view->ReloadLastNavigation();
    RunFor(500);
    ASSERT_EQ(Requests().size(), 4u);
    EXPECT_EQ(Requests()[3].url, kElsewhere);
    EXPECT_EQ(Requests()[3].method, "GET");
    EXPECT_TRUE(Requests()[3].body.empty());
    EXPECT_THAT(HeaderOf(Requests()[3], "Content-Type"), Not(HasSubstr("multipart")));

    // The same on an outside service's page.
    ASSERT_TRUE(Candidate().Click("service"));
    RunFor(500);
    view->ReloadLastNavigation();
    RunFor(500);
    const engine::sim::HttpRequest& last = Requests().back();
    EXPECT_EQ(last.url, kService);
    EXPECT_EQ(last.method, "GET");
    EXPECT_TRUE(last.body.empty());
    for (const engine::sim::HttpRequest& request : Requests()) {
        if (request.url != kNext) {
            EXPECT_EQ(request.body.find("the candidate's answer"), std::string::npos)
                << request.method << " " << request.url;
        }
    }
}

TEST_F(MainViewTest, AUrlThatDoesNotSplitGetsNoHeadersWhereverItLeads) {
    // A tab in the path: the splitter refuses the URL, the engine still goes to the host.
    Serve(kStart,
          "<html><body><a id='other' href='http://elsewhere.test/a\tb.htm'>x</a>"
          "</body></html>");
    Serve("http://elsewhere.test/a\tb.htm", "<html><body>elsewhere</body></html>");
    Start();
    ASSERT_TRUE(Candidate().Click("other"));
    RunFor(500);

    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].url, "http://elsewhere.test/a\tb.htm");
    EXPECT_THAT(ExtraHeaderNames(Requests()[1]), Not(Contains("ASB-SecurityCode")));
    EXPECT_THAT(ExtraHeaderNames(Requests()[1]), Not(Contains("Request-Time")));
}

TEST_F(MainViewTest, AFrameOnTheLaunchHostLoadsWithTheHeadersInItsOwnFrame) {
    constexpr const char* kFrame = "http://exam.test/frame.htm";
    Serve(kStart,
          "<html><body><script>external.SB_Register();</script>"
          "<iframe id='part' src='frame.htm'></iframe></body></html>");
    Serve(kFrame, "<html><body>part of the exam</body></html>");
    Start();

    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].url, kFrame);
    EXPECT_EQ(ExtraHeaderNames(Requests()[1]).size(), 5u);
    EXPECT_EQ(HeaderOf(Requests()[1], "ASB-SecurityCode"), ExpectedCode(kFrame, Requests()[1]));
    // The exam page stays in the main window, the frame's page in the frame, and the exam page
    // stays registered.
    EXPECT_EQ(WideToAnsi(Browser().LocationURL()), kStart);
    ASSERT_EQ(Browser().top().children().size(), 1u);
    EXPECT_EQ(Browser().top().children()[0]->document()->urlText(), kFrame);
    EXPECT_EQ(app->external->PageRegistered(), 1);

    // Refresh reloads the page of the last top-level navigation, not the frame's.
    view->ReloadLastNavigation();
    RunFor(500);
    ASSERT_EQ(Requests().size(), 4u);
    EXPECT_EQ(Requests()[2].url, kStart);
    EXPECT_EQ(WideToAnsi(Browser().LocationURL()), kStart);
}

TEST_F(MainViewTest, OtherHostsNamedFramesAndPassThroughAddressesGoOnWithoutHeaders) {
    Serve(kStart,
          "<html><body><iframe name='side' src='about:blank'></iframe>"
          "<a id='other' href='http://elsewhere.test/page.htm'>other</a>"
          "<a id='framed' href='next.htm' target='side'>framed</a>"
          "<a id='service' href='http://mathglyph-cdn.net/render.htm'>formula</a></body></html>");
    Serve(kNext, "<html><body>next</body></html>");
    Serve("http://elsewhere.test/page.htm", "<html><body>elsewhere</body></html>");
    Serve("http://mathglyph-cdn.net/render.htm", "<html><body>formula</body></html>");
    Start();

    ASSERT_TRUE(Candidate().Click("framed"));
    RunFor(500);
    ASSERT_TRUE(Candidate().Click("service"));
    RunFor(500);
    view->Navigate("http://elsewhere.test/page.htm");
    RunFor(500);

    ASSERT_EQ(Requests().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_THAT(ExtraHeaderNames(Requests()[i]), Not(Contains("ASB-SecurityCode")))
            << Requests()[i].url;
    }
    // Only the other host's navigation is logged; the frame and the service pass silently.
    EXPECT_THAT(ViewLog(), ElementsAre(std::string("Navigating to: ") + kStart,
                                       "Navigating to: http://elsewhere.test/page.htm"));
}

TEST_F(MainViewTest, MailLinksAreRefusedWithTheMessageWhateverTheirCase) {
    Serve(kStart,
          "<html><body><a id='mail' href='MAILTO:tutor@exam.test'>mail</a>"
          "<a id='query' href='next.htm?contact=mailto:tutor@exam.test'>query</a></body></html>");
    Serve(kNext, "<html><body>next</body></html>");
    Start();
    Answer("This link is not available from Ardentis Zeruru");

    ASSERT_TRUE(Candidate().Click("mail"));
    RunFor(500);
    ASSERT_TRUE(Candidate().Click("query"));
    RunFor(500);

    const std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // The query's "mailto:" is data: that link goes through with its headers.
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(ExtraHeaderNames(Requests()[1]).size(), 5u);
}

TEST_F(MainViewTest, AnUnregisteredPageOtherThanTheStartIsAnErrorPage) {
    Serve(kStart,
          "<html><body><script>external.SB_SetCanGoBackOnError(true);"
          "external.SB_SetCanExitOnError(true);</script>"
          "<a id='next' href='next.htm'>next</a><a id='reg' href='registered.htm'>r</a>"
          "</body></html>");
    Serve(kNext, "<html><body>no registration</body></html>");
    Serve("http://exam.test/registered.htm",
          "<html><body><script>external.SB_Register();</script></body></html>");
    Start();
    // The start page is no error page, registered or not.
    EXPECT_EQ(app->errorBackAllowed, 0);
    EXPECT_EQ(app->errorExitAllowed, 0);

    ASSERT_TRUE(Candidate().Click("next"));
    RunFor(500);
    EXPECT_EQ(app->errorBackAllowed, 1);
    EXPECT_EQ(app->errorExitAllowed, 1);

    view->Navigate("http://exam.test/registered.htm");
    RunFor(500);
    EXPECT_EQ(app->errorBackAllowed, 0);
    EXPECT_EQ(app->errorExitAllowed, 0);
}

TEST_F(MainViewTest, TheFirstCompletedPageStartsTheWatchOnceAndShowsTheMainWindow) {
    Serve(kStart, "<html><body><a id='next' href='next.htm'>next</a></body></html>");
    Serve(kNext, "<html><body>next</body></html>");
    Start();
    const HANDLE timer = view->processWatchTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(app->mainWindowShown.load(), 1);
    EXPECT_EQ(view->watchInputs().mainViewWindow, view->m_hWnd);

    ASSERT_TRUE(Candidate().Click("next"));
    RunFor(500);
    EXPECT_EQ(view->processWatchTimer(), timer);
}

TEST_F(MainViewTest, NewWindowsAreRefused) {
    Serve(kStart,
          "<html><body><a id='blank' href='next.htm' target='_blank'>new</a>"
          "<script>window.opened = window.open('next.htm');</script></body></html>");
    Serve(kNext, "<html><body>next</body></html>");
    Start();
    ASSERT_TRUE(Candidate().Click("blank"));
    RunFor(500);

    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_THAT(Browser().newWindows(), Contains(HasSubstr("refused")));
}

TEST_F(MainViewTest, ConsoleCallsAndScriptErrorsReachTheLogAndScriptsGoOn) {
    Serve(kStart,
          "<html><body><script>\n"
          "console.log('ready');\n"
          "console.info(3);\n"
          "console.warn('careful');\n"
          "console.error('bad');\n"
          "window.afterConsole = true;\n"
          "</script><script>\n"
          "\n\n\n\n"
          "undefinedFunction();\n"  // line 12 of the document
          "</script><script>console.log('still running');</script></body></html>");
    Start();

    const std::vector<std::string> log = ViewLog();
    EXPECT_THAT(log, Contains("log: ready"));
    EXPECT_THAT(log, Contains("info: 3"));
    EXPECT_THAT(log, Contains("warn: careful"));
    EXPECT_THAT(log, Contains("error: bad"));
    EXPECT_THAT(log, Contains("log: still running"));
    bool scriptError = false;
    for (const std::string& line : log) {
        if (line.starts_with("error: ") && line.ends_with(std::string(kStart) + " line 12")) {
            scriptError = true;
        }
    }
    EXPECT_TRUE(scriptError) << ::testing::PrintToString(log);
}

TEST_F(MainViewTest, ConsoleMethodsOtherThanTheFourAreScriptErrors) {
    Serve(kStart, "<html><body><script>console.debug('x');</script></body></html>");
    Start();
    bool logged = false;
    for (const std::string& line : ViewLog()) {
        logged = logged || (line.starts_with("error: ") && line.ends_with(" line 1"));
    }
    EXPECT_TRUE(logged) << ::testing::PrintToString(ViewLog());
}

TEST_F(MainViewTest, TheKeyboardFilterReadsTheFocusedElementOfThePage) {
    ApplicationKeyboardHost host(*app);
    EXPECT_EQ(host.ReadFocusedElement().kind, FocusedElement::Kind::NoBrowser);

    Serve(kStart, "<html><body><input id='answer' type='text'></body></html>");
    Start();
    ASSERT_TRUE(Candidate().Focus("answer"));
    RunFor(50);
    const FocusedElement focused = host.ReadFocusedElement();
    EXPECT_EQ(focused.kind, FocusedElement::Kind::Element);
    EXPECT_EQ(focused.tagName, "INPUT");
    EXPECT_TRUE(focused.isTextEdit);
}

}  // namespace
}  // namespace zr::test

// The order of the control's events for the navigations the browser view relies on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/HtmlLocation.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/SimWindow.h"

namespace zr::engine::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr const char* kStart = "http://exam.test/start.htm";

// Navigate2 to a plain page.
constexpr const char* kPlainLoadEvents[] = {
    "BeforeNavigate2 http://exam.test/start.htm",
    "NavigateComplete2 http://exam.test/start.htm",
    "DocumentComplete http://exam.test/start.htm",
};

TEST_F(EngineFixture, PlainLoadRaisesBeforeNavigateAtOnceAndTheRestThroughTheLoop) {
    Serve(kStart, "<html><head><title>Start</title></head><body>Hello</body></html>");

    browser->Navigate2(Wide(kStart), Variant(), Variant(), {}, Variant());
    EXPECT_THAT(host.events, ElementsAre(kPlainLoadEvents[0]));
    EXPECT_EQ(browser->Document(), nullptr);

    Pump();
    EXPECT_THAT(host.events, ElementsAreArray(kPlainLoadEvents));
    EXPECT_EQ(Narrow(browser->LocationURL()), kStart);
    EXPECT_EQ(Narrow(browser->Document()->title()), "Start");
    EXPECT_EQ(host.statusTexts.back(), "Done");
}

TEST_F(EngineFixture, NavigateCompleteComesBeforeThePageScriptsAndCanReplaceTheConsole) {
    auto external = std::make_shared<RecordingExternal>();
    host.external = external;
    Serve(kStart,
          "<html><body><script>window.console = { log: function() {} };</script>"
          "<script>console.log('from the page');</script></body></html>");
    // What the browser view does after every navigation, and a first use of it.
    host.onNavigateComplete = [this](const std::u16string&) {
        browser->Document()->parentWindow()->execScript(
            u"window.console = { log: function(s) { window.external.SB_WriteLog('log: ' + s); } };",
            u"javascript", nullptr);
        browser->Document()->parentWindow()->execScript(u"console.log('injected first')",
                                                        u"javascript", nullptr);
    };

    Load(kStart);
    // The page's own console assignment replaces the injected one, as it runs later.
    EXPECT_THAT(external->calls, ElementsAre("SB_WriteLog(log: injected first)"));

    Serve("http://exam.test/second.htm",
          "<html><body><script>console.log('from the page');</script></body></html>");
    Load("http://exam.test/second.htm");
    EXPECT_THAT(external->calls,
                ElementsAre("SB_WriteLog(log: injected first)", "SB_WriteLog(log: injected first)",
                            "SB_WriteLog(log: from the page)"));
}

TEST_F(EngineFixture, CancelledNavigationLeavesThePageAndFetchesNothing) {
    Serve(kStart, "<html><body>start</body></html>");
    Serve("http://exam.test/other.htm", "<html><body>other</body></html>");
    Load(kStart);
    host.events.clear();
    engine.siteMap().ClearRequests();
    host.onBeforeNavigate = [](const NavigationSeen&, bool& cancel) { cancel = true; };

    Load("http://exam.test/other.htm");

    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 http://exam.test/other.htm"));
    EXPECT_TRUE(engine.siteMap().requests().empty());
    EXPECT_EQ(Narrow(browser->LocationURL()), kStart);
}

// The browser view's pattern: cancel, then Navigate2 again with more header text.
constexpr const char* kReissuedEvents[] = {
    "BeforeNavigate2 http://exam.test/start.htm",
    "BeforeNavigate2 http://exam.test/start.htm",
    "NavigateComplete2 http://exam.test/start.htm",
    "DocumentComplete http://exam.test/start.htm",
};

TEST_F(EngineFixture, NavigationReissuedFromBeforeNavigateReplacesTheCancelledOne) {
    Serve(kStart, "<html><body>start</body></html>");
    host.onBeforeNavigate = [this](const NavigationSeen& seen, bool& cancel) {
        if (seen.headers.find("X-Exam:") != std::string::npos) {
            return;
        }
        cancel = true;
        browser->Navigate2(Wide(seen.url), Variant::Int32(seen.flags),
                           Variant::String(Wide(seen.target)), seen.postData,
                           Variant::String(Wide(seen.headers + "X-Exam: 1\r\n")));
    };

    Load(kStart);

    EXPECT_THAT(host.events, ElementsAreArray(kReissuedEvents));
    ASSERT_EQ(engine.siteMap().requests().size(), 1u);
    EXPECT_EQ(sim::FindHeader(engine.siteMap().requests()[0].headers, "x-exam"), "1");
}

constexpr const char* kFramesetPage =
    "<html><frameset cols='20%,80%'>"
    "<frame name='menu' src='menu.htm'><frame name='main' src='main.htm'>"
    "</frameset></html>";

// Navigate2 to a frameset page: every frame completes before the top document.
constexpr const char* kFramesetEvents[] = {
    "BeforeNavigate2 http://exam.test/frames.htm",  "NavigateComplete2 http://exam.test/frames.htm",
    "BeforeNavigate2 http://exam.test/menu.htm",    "BeforeNavigate2 http://exam.test/main.htm",
    "NavigateComplete2 http://exam.test/menu.htm",  "NavigateComplete2 http://exam.test/main.htm",
    "DocumentComplete http://exam.test/menu.htm",   "DocumentComplete http://exam.test/main.htm",
    "DocumentComplete http://exam.test/frames.htm",
};

// A link with target='main' inside the menu frame.
constexpr const char* kNamedFrameLinkEvents[] = {
    "BeforeNavigate2 http://exam.test/second.htm target=main",
    "NavigateComplete2 http://exam.test/second.htm",
    "DocumentComplete http://exam.test/second.htm",
};

TEST_F(EngineFixture, FramesCompleteFirstAndALinkIntoANamedFrameNavigatesOnlyThatFrame) {
    Serve("http://exam.test/frames.htm", kFramesetPage);
    Serve("http://exam.test/menu.htm",
          "<html><body><a id='next' href='second.htm' target='main'>Next</a></body></html>");
    Serve("http://exam.test/main.htm", "<html><body>first</body></html>");
    Serve("http://exam.test/second.htm", "<html><body>second</body></html>");

    Load("http://exam.test/frames.htm");
    EXPECT_THAT(host.events, ElementsAreArray(kFramesetEvents));

    host.events.clear();
    auto menu = browser->top().children()[0]->document();
    menu->Click(*menu->tree().FindById("next"));
    Pump();
    EXPECT_THAT(host.events, ElementsAreArray(kNamedFrameLinkEvents));
    EXPECT_EQ(browser->top().children()[1]->document()->urlText(), "http://exam.test/second.htm");
    EXPECT_EQ(Narrow(browser->LocationURL()), "http://exam.test/frames.htm");
}

TEST_F(EngineFixture, FramesThatWouldShowTheirOwnPageStayBlank) {
    Serve("http://exam.test/self.htm",
          "<html><body><iframe name='again' src='self.htm#inner'></iframe>"
          "<iframe name='other' src='other.htm'></iframe></body></html>");
    Serve("http://exam.test/other.htm",
          "<html><body><iframe name='back' src='self.htm'></iframe></body></html>");

    Load("http://exam.test/self.htm");

    const auto& frames = browser->top().children();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->document()->urlText(), "about:blank");
    EXPECT_EQ(frames[1]->document()->urlText(), "http://exam.test/other.htm");
    EXPECT_EQ(frames[1]->children()[0]->document()->urlText(), "about:blank");
    EXPECT_EQ(host.events.back(), "DocumentComplete http://exam.test/self.htm");
}

TEST_F(EngineFixture, AFramesNavigationNamesTheFramesOwnBrowserWhichNavigatesOnlyTheFrame) {
    Serve(kStart, "<html><body><iframe id='part' src='part.htm'></iframe></body></html>");
    Serve("http://exam.test/part.htm", "<html><body>part</body></html>");
    Serve("http://exam.test/other.htm", "<html><body>other</body></html>");
    Load(kStart);

    ASSERT_EQ(host.navigations.size(), 2u);
    EXPECT_EQ(host.navigations[0].browser.get(), static_cast<Dispatch*>(browser.get()));
    const auto frame = QueryInterface<WebBrowser>(host.navigations[1].browser);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame.get(), static_cast<WebBrowser*>(browser.get()));
    EXPECT_EQ(Narrow(frame->LocationURL()), "http://exam.test/part.htm");

    // The frame's browser navigates the frame, with the headers given, outside the history.
    host.navigations.clear();
    ASSERT_EQ(frame->Navigate2(u"http://exam.test/other.htm", Variant(), Variant(), {},
                               Variant::String(u"X-Test: 1\r\n")),
              S_OK);
    Pump();
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(QueryInterface<WebBrowser>(host.navigations[0].browser), frame);
    const sim::HttpRequest& request = engine.siteMap().requests().back();
    EXPECT_EQ(request.url, "http://exam.test/other.htm");
    EXPECT_THAT(request.headers, Contains(sim::HttpHeader{"X-Test", "1"}));
    EXPECT_EQ(Narrow(browser->LocationURL()), kStart);
    EXPECT_EQ(browser->top().children()[0]->document()->urlText(), "http://exam.test/other.htm");
    EXPECT_EQ(browser->GoBack(), E_FAIL);

    // Once the page that held the frame is gone, its browser navigates nothing.
    Load("http://exam.test/other.htm");
    EXPECT_EQ(frame->Navigate2(u"http://exam.test/part.htm", Variant(), Variant(), {}, Variant()),
              E_FAIL);
}

TEST_F(EngineFixture, FormPostCarriesItsBodyExactlyWithZeroBytes) {
    Serve(kStart,
          "<html><body><form id='f' method='post' action='answer.htm' "
          "enctype='multipart/form-data'><input type='text' name='q' value='a b'>"
          "<input type='file' name='upload' id='file'></form></body></html>");
    Serve("http://exam.test/answer.htm", "<html><body>thanks</body></html>");
    Load(kStart);
    auto page = Top();
    const std::string fileBytes("\x00\x01\x00zero", 7);
    page->tree().FindById("file")->SetFile("blob.bin", fileBytes);
    host.navigations.clear();

    page->Submit(*page->tree().FindById("f"), nullptr, true);
    Pump();

    ASSERT_EQ(host.navigations.size(), 1u);
    const NavigationSeen& post = host.navigations[0];
    EXPECT_EQ(post.url, "http://exam.test/answer.htm");
    EXPECT_THAT(post.headers, HasSubstr("Content-Type: multipart/form-data; boundary="));
    const std::string body(post.postData.begin(), post.postData.end());
    EXPECT_NE(body.find(fileBytes), std::string::npos);
    EXPECT_THAT(body, HasSubstr("name=\"q\"\r\n\r\na b\r\n"));
    const auto& request = engine.siteMap().requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, body);
}

TEST_F(EngineFixture, UrlEncodedFormPostAndGetFormSendTheirFields) {
    Serve(kStart,
          "<html><body><form id='post' method='POST' action='answer.htm'>"
          "<input name='answer' value='42'><input name='who' value='A B&C'>"
          "<input type='checkbox' name='sure' value='yes' checked>"
          "<input type='checkbox' name='unsure' value='no'>"
          "<input type='submit' id='go' name='go' value='Send'></form>"
          "<form id='get' action='search.htm?old=1'><input name='q' value='x y'></form>"
          "</body></html>");
    Serve("http://exam.test/answer.htm", "<html><body>thanks</body></html>");
    Serve("http://exam.test/search.htm", "<html><body>found</body></html>");
    Load(kStart);
    host.navigations.clear();

    auto page = Top();
    page->Click(*page->tree().FindById("go"));
    Pump();
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(std::string(host.navigations[0].postData.begin(), host.navigations[0].postData.end()),
              "answer=42&who=A+B%26C&sure=yes&go=Send");
    EXPECT_EQ(host.navigations[0].headers, "Content-Type: application/x-www-form-urlencoded\r\n");

    Load(kStart);
    host.navigations.clear();
    page = Top();
    page->Submit(*page->tree().FindById("get"), nullptr, true);
    Pump();
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].url, "http://exam.test/search.htm?q=x+y");
    EXPECT_TRUE(host.navigations[0].postData.empty());
}

// An address on a served host that has no page.
constexpr const char* kNotFoundEvents[] = {
    "BeforeNavigate2 http://exam.test/missing.htm",
    "NavigateError http://exam.test/missing.htm 404",
    "NavigateComplete2 res://zrsim.dll/neterror.htm?404#http://exam.test/missing.htm",
    "DocumentComplete res://zrsim.dll/neterror.htm?404#http://exam.test/missing.htm",
};

// An address on a host nobody serves.
constexpr const char* kUnreachableEvents[] = {
    "BeforeNavigate2 http://nowhere.invalid/",
    "NavigateError http://nowhere.invalid/ 800C0005",
    "NavigateComplete2 res://zrsim.dll/neterror.htm?-2146697211#http://nowhere.invalid/",
    "DocumentComplete res://zrsim.dll/neterror.htm?-2146697211#http://nowhere.invalid/",
};

TEST_F(EngineFixture, HttpErrorsAndUnreachableHostsRaiseNavigateErrorThenTheErrorPage) {
    Serve(kStart, "<html><body>start</body></html>");

    Load("http://exam.test/missing.htm");
    EXPECT_THAT(host.events, ElementsAreArray(kNotFoundEvents));
    EXPECT_EQ(Top()->tree().FindById("status")->TextContent(), "HTTP 404");

    host.events.clear();
    Load("http://nowhere.invalid/");
    EXPECT_THAT(host.events, ElementsAreArray(kUnreachableEvents));
}

TEST_F(EngineFixture, CancelledNavigateErrorKeepsTheCurrentPage) {
    Serve(kStart, "<html><body>start</body></html>");
    Load(kStart);
    host.events.clear();
    host.cancelNavigateErrors = true;

    Load("http://exam.test/missing.htm");

    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 http://exam.test/missing.htm",
                                         "NavigateError http://exam.test/missing.htm 404"));
    EXPECT_EQ(Narrow(browser->LocationURL()), kStart);
}

TEST_F(EngineFixture, NewWindowTargetsRaiseNewWindow2AndLoadNothingHere) {
    Serve(kStart,
          "<html><body><a id='blank' href='other.htm' target='_blank'>new</a>"
          "<a id='unknown' href='other.htm' target='nosuchframe'>new</a></body></html>");
    Load(kStart);
    host.events.clear();
    host.cancelNewWindows = true;

    Top()->Click(*Top()->tree().FindById("blank"));
    Top()->Click(*Top()->tree().FindById("unknown"));
    EXPECT_EQ(EvaluateText("window.open('other.htm') === null"), "true");
    Pump();

    EXPECT_THAT(host.events, ElementsAre("NewWindow2", "NewWindow2", "NewWindow2"));
    EXPECT_EQ(Narrow(browser->LocationURL()), kStart);
    EXPECT_THAT(browser->newWindows(), ElementsAre("http://exam.test/other.htm (refused)",
                                                   "http://exam.test/other.htm (refused)",
                                                   "http://exam.test/other.htm (refused)"));
}

TEST_F(EngineFixture, BackAndReplaceFollowTheHistory) {
    for (const char* page : {"a", "b", "c"}) {
        Serve(std::string("http://exam.test/") + page + ".htm",
              std::string("<html><body>") + page + "</body></html>");
    }
    EXPECT_EQ(browser->GoBack(), E_FAIL);
    Load("http://exam.test/a.htm");
    Load("http://exam.test/b.htm");
    browser->Document()->location()->replace(u"c.htm");
    Pump();
    EXPECT_EQ(Narrow(browser->LocationURL()), "http://exam.test/c.htm");

    host.events.clear();
    EXPECT_EQ(browser->GoBack(), S_OK);
    Pump();
    EXPECT_EQ(Narrow(browser->LocationURL()), "http://exam.test/a.htm");
    EXPECT_EQ(host.events.front(), "BeforeNavigate2 http://exam.test/a.htm");
    EXPECT_EQ(browser->GoBack(), E_FAIL);
}

TEST_F(EngineFixture, AmbientPropertiesAreReadAtCreationAndBeforeEachNavigation) {
    EXPECT_EQ(browser->ambient().queries, 1);
    EXPECT_EQ(browser->ambient().dlControl, 0x70);
    EXPECT_EQ(browser->hostInfo().dwFlags, host.hostFlags);
    Serve(kStart, "<html><body>start</body></html>");
    Load(kStart);
    Load(kStart);
    EXPECT_EQ(browser->ambient().queries, 3);
}

TEST_F(EngineFixture, JavaScriptAddressRunsInThePageAfterBeforeNavigate) {
    Serve(kStart,
          "<html><body><a id='run' href='javascript:document.title=\"ran%20it\"'>x</a>"
          "</body></html>");
    Load(kStart);
    host.events.clear();
    Top()->Click(*Top()->tree().FindById("run"));
    Pump();
    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 javascript:document.title=\"ran%20it\""));
    EXPECT_EQ(EvaluateText("document.title"), "ran it");
}

}  // namespace
}  // namespace zr::engine::testing

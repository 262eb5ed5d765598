// Page scripts and the host: window.external, script errors, execScript, the active element,
// timers, boxes, frames and openers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlFramesCollection.h"
#include "engine/HtmlLocation.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomTree.h"
#include "platform/User.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kPage = "http://exam.test/page.htm";

class ScriptBridgeTest : public EngineFixture {
protected:
    void SetUp() override { host.external = external; }
    std::shared_ptr<RecordingExternal> external = std::make_shared<RecordingExternal>();
};

TEST_F(ScriptBridgeTest, PageCallsExternalMethodsSynchronouslyAndUsesTheirResults) {
    Serve(kPage,
          "<html><body><div id='out'></div><script>"
          "var v = window.external.SB_GetVersion();"
          "document.getElementById('out').innerHTML = v;"
          "window.printable = external.SB_SetCanPrint(true) && external.SB_GetCanPrint();"
          "window.logged = external.SB_WriteLog(42);"
          "window.nothing = typeof external.SB_CloseAS();"
          "</script></body></html>");
    Load(kPage);

    EXPECT_THAT(external->calls,
                ElementsAre("SB_GetVersion()", "SB_SetCanPrint(true)", "SB_GetCanPrint()",
                            "SB_WriteLog(42)", "SB_CloseAS()"));
    EXPECT_EQ(Top()->tree().FindById("out")->TextContent(), "Ardentis Zeruru version 1.2.3.4");
    EXPECT_EQ(EvaluateText("printable"), "true");
    EXPECT_EQ(EvaluateText("logged"), "true");
    EXPECT_EQ(EvaluateText("nothing"), "undefined");
    EXPECT_TRUE(browser->scriptErrors().empty());
}

TEST_F(ScriptBridgeTest, ArgumentsThatDoNotConvertAndUnknownMembersAreScriptErrors) {
    Serve(kPage, "<html><body></body></html>");
    Load(kPage);

    Evaluate(
        "(function(){ try { external.SB_SetCanPrint({}); return 'no error'; }"
        " catch (e) { return String(e.message); } })()");
    EXPECT_THAT(EvaluateText("testResult"), HasSubstr("type mismatch"));
    EXPECT_EQ(EvaluateText("typeof external.SB_NoSuchMethod"), "undefined");
    EXPECT_EQ(EvaluateText("String(external)"), "[object]");
    // A false argument passes as a boolean, a text as text.
    EXPECT_EQ(EvaluateText("external.SB_SetCanPrint(false)"), "false");
    Evaluate("external.SB_WriteLog('caf\\u00e9')");
    EXPECT_EQ(external->calls.back(), "SB_WriteLog(caf?)");
}

TEST_F(ScriptBridgeTest, WithoutAnExternalObjectTheHostsMethodsAreMissing) {
    host.external = nullptr;
    Serve(kPage, "<html><body><script>window.external.SB_WriteLog('x');</script></body></html>");
    Load(kPage);
    ASSERT_EQ(browser->scriptErrors().size(), 1u);
    EXPECT_THAT(browser->scriptErrors()[0].message, HasSubstr("not callable"));
}

// An uncaught error on line 4 of the page.
constexpr const char* kFaultyPage =
    "<html><body>\n"
    "<script>\n"
    "var before = 1;\n"
    "undefinedFunction();\n"
    "</script>\n"
    "<script>window.after = 'ran';\n"
    "setTimeout(function () { window.timer = 'fired'; }, 100);</script>\n"
    "</body></html>";

TEST_F(ScriptBridgeTest, ScriptErrorReachesTheHostWithLineMessageAndAddressAndScriptsGoOn) {
    Serve(kPage, kFaultyPage);
    Load(kPage);

    ASSERT_EQ(host.scriptErrors.size(), 1u);
    const ScriptErrorSeen& error = host.scriptErrors[0];
    EXPECT_EQ(error.errorLine, Variant::Int32(4));
    EXPECT_THAT(Narrow(*error.errorMessage.AsString()), HasSubstr("undefinedFunction"));
    EXPECT_EQ(error.errorUrl, Variant::String(Wide(kPage)));
    EXPECT_EQ(EvaluateText("after"), "ran");
    EXPECT_EQ(EvaluateText("timer"), "fired");
    // The event exists only while the error is reported.
    EXPECT_EQ(Top()->parentWindow()->event(), nullptr);
    EXPECT_TRUE(engine.headlessDialogs().shown().empty());
}

TEST_F(ScriptBridgeTest, MovingToAFragmentStaysOnThePageAndErrorsKeepTheScriptsAddress) {
    Serve(kPage,
          "<html><body><a id='down' href='#answers'>down</a><script>"
          "window.loads = (window.loads || 0) + 1;"
          "document.getElementById('down').click();"
          "throw new Error('after the move');</script></body></html>");
    Load(kPage);

    EXPECT_EQ(Narrow(browser->LocationURL()), std::string(kPage) + "#answers");
    EXPECT_EQ(EvaluateText("loads"), "1");
    ASSERT_EQ(host.scriptErrors.size(), 1u);
    EXPECT_EQ(host.scriptErrors[0].errorUrl, Variant::String(Wide(kPage)));
    EXPECT_EQ(host.navigations.size(), 1u);
}

TEST_F(ScriptBridgeTest, ScriptsStopWhenTheHostSaysSo) {
    host.scriptErrorGoOn = false;
    Serve(kPage, kFaultyPage);
    Load(kPage);
    Pump();

    EXPECT_EQ(host.scriptErrors.size(), 1u);
    EXPECT_EQ(Top()->parentWindow()->execScript(u"window.after = 'late'", u"javascript", nullptr),
              E_FAIL);
    Variant after;
    EXPECT_EQ(GetPropertyByName(*Top()->parentWindow(), u"after", &after), DISP_E_UNKNOWNNAME);
}

TEST_F(ScriptBridgeTest, WithoutTheHostsAnswerTheEnginesOwnBoxAsks) {
    host.scriptErrorGoOn.reset();
    engine.headlessDialogs().SetAnswer([](const sim::HeadlessDialogs::Box&) { return IDNO; });
    Serve(kPage, kFaultyPage);
    Load(kPage);

    ASSERT_EQ(engine.headlessDialogs().shown().size(), 1u);
    const auto& box = engine.headlessDialogs().shown()[0];
    EXPECT_EQ(box.caption, u"Script error");
    EXPECT_THAT(Narrow(box.text), HasSubstr("Line: 4"));
    EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNO);
    EXPECT_FALSE(Top()->scriptsEnabled());
}

TEST_F(ScriptBridgeTest, SyntaxErrorsAndErrorsInTimersAndHandlersAreReportedToo) {
    Serve(kPage,
          "<html><body>\n"
          "<script>var broken = ;</script>\n"
          "<button id='b' onclick='\n"
          "  missingInHandler();'>x</button>\n"
          "<script>setTimeout(function () {\n"
          "  missingInTimer(); }, 10);</script>\n"
          "</body></html>");
    Load(kPage);
    Top()->Click(*Top()->tree().FindById("b"));

    ASSERT_EQ(host.scriptErrors.size(), 3u);
    EXPECT_EQ(host.scriptErrors[0].errorLine, Variant::Int32(2));
    EXPECT_EQ(host.scriptErrors[1].errorLine, Variant::Int32(6));
    EXPECT_THAT(Narrow(*host.scriptErrors[1].errorMessage.AsString()), HasSubstr("missingInTimer"));
    EXPECT_EQ(host.scriptErrors[2].errorLine, Variant::Int32(4));
    EXPECT_THAT(Narrow(*host.scriptErrors[2].errorMessage.AsString()),
                HasSubstr("missingInHandler"));
}

TEST_F(ScriptBridgeTest, AThrownValueThatIsNotAnErrorKeepsTheLineOfItsThrow) {
    Serve(kPage,
          "<html><body>\n"
          "<script>\n"
          "try { throw 'caught'; } catch (e) {}\n"
          "function fail() {\n"
          "  throw 'not an Error';\n"
          "}\n"
          "fail();\n"
          "</script>\n"
          "<script>setTimeout(function () {\n"
          "  throw 42; }, 10);</script>\n"
          "</body></html>");
    Load(kPage);

    ASSERT_EQ(host.scriptErrors.size(), 2u);
    EXPECT_EQ(host.scriptErrors[0].errorLine, Variant::Int32(5));
    EXPECT_EQ(host.scriptErrors[0].errorMessage, Variant::String(u"not an Error"));
    EXPECT_EQ(host.scriptErrors[0].errorUrl, Variant::String(Wide(kPage)));
    EXPECT_EQ(host.scriptErrors[1].errorLine, Variant::Int32(10));
}

TEST_F(ScriptBridgeTest, ActiveElementFollowsTheFocus) {
    Serve(kPage,
          "<html><body><input id='name'><textarea id='essay'></textarea>"
          "<input id='ok' type='button' value='OK'><a id='link' href='#top'>top</a>"
          "<div id='notes' contenteditable='true'>n</div></body></html>");
    Load(kPage);
    auto document = browser->Document();
    auto active = [&document] {
        auto element = document->activeElement();
        return Narrow(element->tagName()) + (element->isTextEdit() ? " edits" : "");
    };

    EXPECT_EQ(active(), "BODY");
    for (const auto& [id, expected] :
         std::vector<std::pair<std::string, std::string>>{{"name", "INPUT edits"},
                                                          {"essay", "TEXTAREA edits"},
                                                          {"ok", "INPUT"},
                                                          {"link", "A"},
                                                          {"notes", "DIV edits"}}) {
        Evaluate("document.getElementById('" + id + "').focus()");
        EXPECT_EQ(active(), expected) << id;
        EXPECT_EQ(EvaluateText("document.activeElement.id"), id);
    }
    Evaluate("document.getElementById('notes').blur()");
    EXPECT_EQ(active(), "BODY");
}

TEST_F(ScriptBridgeTest, FocusInsideAFrameMakesTheFrameTheActiveElementOfItsParent) {
    Serve(kPage, "<html><body><iframe name='inner' src='inner.htm'></iframe></body></html>");
    Serve("http://exam.test/inner.htm", "<html><body><input id='field'></body></html>");
    Load(kPage);
    auto inner = browser->top().children()[0]->document();

    inner->Focus(inner->tree().FindById("field"));

    EXPECT_EQ(Narrow(browser->Document()->activeElement()->tagName()), "IFRAME");
    EXPECT_EQ(browser->FocusedDocument(), inner);
    EXPECT_EQ(Narrow(browser->FocusedDocument()->activeElement()->tagName()), "INPUT");
}

TEST_F(ScriptBridgeTest, HostReadsFramesAndTheirLocations) {
    Serve(kPage,
          "<html><body><iframe src='a.htm?x=1'></iframe><iframe src='b.htm'></iframe>"
          "</body></html>");
    Serve("http://exam.test/a.htm", "<html><body>a</body></html>");
    Serve("http://exam.test/b.htm", "<html><body>b</body></html>");
    Load(kPage);

    auto frames = browser->Document()->frames();
    ASSERT_EQ(frames->length(), 2);
    auto first = QueryInterface<HtmlWindow>(frames->item(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Narrow(first->location()->toString()), "http://exam.test/a.htm?x=1");
    EXPECT_EQ(frames->item(2), nullptr);

    first->location()->replace(u"http://exam.test/b.htm?result=9");
    Pump();
    EXPECT_EQ(Narrow(first->location()->toString()), "http://exam.test/b.htm?result=9");
    EXPECT_EQ(EvaluateText("frames.length + ' ' + frames[1].location.href"),
              "2 http://exam.test/b.htm");
}

TEST_F(ScriptBridgeTest, TimersRunOnTheRunnersClockAndStopWithTheirPage) {
    Serve(kPage,
          "<html><body><script>window.ticks = 0;"
          "var id = setInterval(function () { ticks++; }, 100);"
          "setTimeout(function () { window.once = true; }, 1000);"
          "var cancelled = setTimeout(function () { window.never = true; }, 50);"
          "clearTimeout(cancelled);</script></body></html>");
    browser->Navigate2(Wide(kPage), Variant(), Variant(), {}, Variant());
    runner.RunPosted();
    runner.AdvanceTime(350);
    EXPECT_EQ(EvaluateText("ticks"), "3");
    EXPECT_EQ(EvaluateText("typeof once"), "undefined");
    runner.AdvanceTime(700);
    EXPECT_EQ(EvaluateText("once"), "true");
    EXPECT_EQ(EvaluateText("typeof never"), "undefined");

    auto old = Top();
    Serve("http://exam.test/next.htm", "<html><body></body></html>");
    Load("http://exam.test/next.htm");
    EXPECT_TRUE(old->IsUnloaded());
    EXPECT_FALSE(runner.HasPending());
}

TEST_F(ScriptBridgeTest, AlertAndConfirmUseTheEnginesBoxes) {
    engine.headlessDialogs().SetAnswer([](const sim::HeadlessDialogs::Box& box) {
        return (box.type & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : IDOK;
    });
    Serve(kPage,
          "<html><body><script>alert('Time is up');"
          "window.answer = confirm('Really?');</script></body></html>");
    Load(kPage);

    ASSERT_EQ(engine.headlessDialogs().shown().size(), 2u);
    EXPECT_EQ(engine.headlessDialogs().shown()[0].text, u"Time is up");
    EXPECT_EQ(EvaluateText("answer"), "false");
}

TEST_F(ScriptBridgeTest, OpenerSetByTheHostReachesTheOpeningPage) {
    Serve(kPage,
          "<html><body><script>function answer(x) { return 'main says ' + x; }"
          "window.score = 7;</script></body></html>");
    Serve("http://exam.test/popup.htm", "<html><body></body></html>");
    Load(kPage);
    EngineTestHost popupHost;
    auto popup = engine.CreateHeadlessBrowser(runner, &popupHost, &popupHost);
    popup->Navigate2(u"http://exam.test/popup.htm", Variant(), Variant(), {}, Variant());
    Pump();

    auto popupWindow = popup->Document()->parentWindow();
    EXPECT_EQ(popupWindow->put_opener(Variant::Object(browser->Document()->parentWindow())), S_OK);
    popupWindow->execScript(
        u"window.reply = opener.answer(opener.score + 1); window.kind = typeof opener.answer;",
        u"javascript", nullptr);

    Variant reply;
    GetPropertyByName(*popupWindow, u"reply", &reply);
    EXPECT_EQ(reply, Variant::String(u"main says 8"));
    Variant kind;
    GetPropertyByName(*popupWindow, u"kind", &kind);
    EXPECT_EQ(kind, Variant::String(u"function"));
    EXPECT_TRUE(popup->scriptErrors().empty()) << popup->scriptErrors()[0].message;
}

TEST_F(ScriptBridgeTest, ScriptsOfOneFrameReachAnotherFramesPageThroughTop) {
    Serve(kPage,
          "<html><frameset><frame name='left' src='left.htm'><frame name='right' "
          "src='right.htm'></frameset></html>");
    Serve("http://exam.test/left.htm",
          "<html><body><script>window.shared = { count: 41 };</script></body></html>");
    Serve("http://exam.test/right.htm",
          "<html><body><script>window.onload = function () {"
          "  window.seen = top.frames['left'].shared.count + 1;"
          "  top.frames[0].document.title = 'written from the right';"
          "};</script></body></html>");
    Load(kPage);

    auto right = browser->top().children()[1]->document();
    Variant seen;
    GetPropertyByName(*right->parentWindow(), u"seen", &seen);
    EXPECT_EQ(seen, Variant::Int32(42));
    EXPECT_EQ(browser->top().children()[0]->document()->tree().title(), "written from the right");
    EXPECT_TRUE(browser->scriptErrors().empty());
}

}  // namespace
}  // namespace zr::engine::testing

// Page events and their default actions: handlers set as attributes, properties and
// listeners; bubbling and its stop; returning false; clicks on check boxes, radio buttons,
// links and submit buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kPage = "http://exam.test/events.htm";

class PageEventsTest : public EngineFixture {
protected:
    void LoadPage(const std::string& body) {
        Serve(kPage, "<html><body>" + body + "</body></html>");
        Serve("http://exam.test/next.htm", "<html><body>next</body></html>");
        Load(kPage);
        host.navigations.clear();
    }
    void Click(const char* id) {
        Top()->Click(*Top()->tree().FindById(id));
        Pump();
    }
};

TEST_F(PageEventsTest, HandlersRunInnermostFirstAndStopWhenAskedTo) {
    LoadPage(
        "<div id='outer' onclick='log.push(\"outer \" + event.srcElement.id)'>"
        "<p id='middle'><span id='inner'>x</span></p></div>"
        "<script>var log = [];"
        "document.getElementById('middle').onclick = function () { log.push('middle'); };"
        "var inner = document.getElementById('inner');"
        "inner.addEventListener('click', function () { log.push('listener'); });"
        "inner.attachEvent('onclick', function () { log.push('attached'); });"
        "</script>");

    Click("inner");
    EXPECT_EQ(EvaluateText("log.join(', ')"), "listener, attached, middle, outer inner");

    Evaluate(
        "(function () { log = []; document.getElementById('middle').onclick ="
        " function (e) { log.push('middle'); e.cancelBubble = true; }; })()");
    Click("inner");
    EXPECT_EQ(EvaluateText("log.join(', ')"), "listener, attached, middle");
    EXPECT_EQ(EvaluateText("window.event === null"), "true");
}

TEST_F(PageEventsTest, ReturningFalseKeepsLinksAndFormsWhereTheyAre) {
    LoadPage(
        "<a id='stay' href='next.htm' onclick='return false'>stay</a>"
        "<a id='go' href='next.htm' onclick='window.clicked = true'>go</a>"
        "<form id='f' action='next.htm' onsubmit='return window.allowed === true'>"
        "<input type='submit' id='send'></form>"
        "<a id='hash' href='#section'>down</a>");

    Click("stay");
    Click("send");
    Click("hash");
    EXPECT_TRUE(host.navigations.empty());
    EXPECT_EQ(Narrow(browser->LocationURL()), std::string(kPage) + "#section");

    Evaluate("window.allowed = true");
    Click("send");
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].url, "http://exam.test/next.htm?");

    LoadPage("<a id='go' href='next.htm' onclick='window.clicked = true'>go</a>");
    Click("go");
    ASSERT_EQ(host.navigations.size(), 1u);
    EXPECT_EQ(host.navigations[0].url, "http://exam.test/next.htm");
}

TEST_F(PageEventsTest, ChecksToggleAndAPreventedClickPutsThemBack) {
    LoadPage(
        "<input type='checkbox' id='box'>"
        "<input type='checkbox' id='locked' checked onclick='return false'>"
        "<input type='radio' id='r1' name='r' checked><input type='radio' id='r2' name='r'>");
    auto node = [this](const char* id) { return Top()->tree().FindById(id); };

    Click("box");
    EXPECT_TRUE(node("box")->checked());
    Click("box");
    EXPECT_FALSE(node("box")->checked());
    Click("locked");
    EXPECT_TRUE(node("locked")->checked());
    Click("r2");
    EXPECT_TRUE(node("r2")->checked());
    EXPECT_EQ(EvaluateText("document.getElementById('locked').checked"), "true");
}

TEST_F(PageEventsTest, LoadHandlersOfTheBodyAndTheWindowRunOnce) {
    Serve(kPage,
          "<html><body onload='window.order = (window.order || \"\") + \"body \"'>"
          "<script>window.addEventListener('load', function () {"
          " window.order = (window.order || '') + 'listener'; });</script></body></html>");
    Load(kPage);
    EXPECT_EQ(EvaluateText("order"), "body listener");
}

TEST_F(PageEventsTest, RunawayMemoryIsAScriptErrorNotACrash) {
    LoadPage(
        "<script>var text = 'x'; while (true) { text = text + text; }</script>"
        "<script>window.after = 'still running';</script>");
    ASSERT_EQ(host.scriptErrors.size(), 1u);
    EXPECT_EQ(EvaluateText("after"), "still running");
}

TEST_F(PageEventsTest, ScriptsSeeFocusAndBlurOfTheirElements) {
    LoadPage(
        "<input id='a' onfocus='log.push(\"focus a\")' onblur='log.push(\"blur a\")'>"
        "<input id='b' onfocus='log.push(\"focus b\")'>"
        "<script>var log = [];</script>");
    Evaluate("document.getElementById('a').focus()");
    Evaluate("document.getElementById('b').focus()");
    EXPECT_EQ(EvaluateText("log.join(', ')"), "focus a, blur a, focus b");
}

}  // namespace
}  // namespace zr::engine::testing

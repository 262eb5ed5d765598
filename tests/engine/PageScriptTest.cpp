// What page scripts see of their page: the location's parts, lookups, changes to the tree,
// calls into other pages, and navigations into named frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomTree.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(EngineFixture, LocationShowsThePartsOfTheAddressAndNavigatesWhenSet) {
    Serve("http://exam.test:8080/dir/page.htm?q=1&r=2", "<html><body></body></html>");
    Serve("http://exam.test:8080/dir/other.htm", "<html><body></body></html>");
    Load("http://exam.test:8080/dir/page.htm?q=1&r=2#part");
    EXPECT_EQ(EvaluateText("[location.protocol, location.host, location.hostname, location.port,"
                           " location.pathname, location.search, location.hash].join('|')"),
              "http:|exam.test:8080|exam.test|8080|/dir/page.htm|?q=1&r=2|#part");
    EXPECT_EQ(EvaluateText("String(location) === location.href && location.href === document.URL"),
              "true");

    Evaluate("location.href = 'other.htm'");
    Pump();
    EXPECT_EQ(Narrow(browser->LocationURL()), "http://exam.test:8080/dir/other.htm");
}

TEST_F(EngineFixture, ScriptsFindAndChangeThePage) {
    Serve("http://exam.test/page.htm",
          "<html><body><form name='answers'><input name='q1' value='a'>"
          "<input name='q1' value='b'></form><div id='box'></div></body></html>");
    Load("http://exam.test/page.htm");

    EXPECT_EQ(EvaluateText("document.getElementsByName('q1').length"), "2");
    EXPECT_EQ(EvaluateText("document.forms.answers.elements.length"), "2");
    Evaluate("document.getElementById('box').innerHTML = '<span id=\"made\">new</span>'");
    EXPECT_EQ(EvaluateText("document.getElementById('made').parentNode.id"), "box");
    Evaluate(
        "(function(){ var p = document.createElement('P'); p.id = 'para';"
        " p.appendChild(document.createTextNode('text'));"
        " document.body.appendChild(p); })()");
    EXPECT_EQ(Top()->tree().FindById("para")->TextContent(), "text");
    Evaluate("document.write('<b id=\"written\">w</b>')");
    EXPECT_EQ(Top()->tree().FindById("written")->parent(), Top()->tree().body());
    EXPECT_EQ(EvaluateText("document.getElementById('box') === document.getElementById('box')"),
              "true");
}

TEST_F(EngineFixture, ErrorsInsideAnotherPagesFunctionReachTheCaller) {
    Serve("http://exam.test/top.htm",
          "<html><body><script>function fails() { throw new Error('inner trouble'); }"
          "function works() { return 'fine'; }</script></body></html>");
    Serve("http://exam.test/gone.htm", "<html><body></body></html>");
    Serve("http://exam.test/popup.htm", "<html><body></body></html>");
    Load("http://exam.test/top.htm");
    EngineTestHost popupHost;
    auto popup = engine.CreateHeadlessBrowser(runner, &popupHost, &popupHost);
    popup->Navigate2(u"http://exam.test/popup.htm", Variant(), Variant(), {}, Variant());
    Pump();
    auto popupWindow = popup->Document()->parentWindow();
    popupWindow->put_opener(Variant::Object(browser->Document()->parentWindow()));
    auto run = [&popupWindow](const std::u16string& code) {
        popupWindow->execScript(u"try { window.result = " + code +
                                    u"; } catch (e) { window.result = 'threw: ' + e.message; }",
                                u"javascript", nullptr);
        Variant result;
        GetPropertyByName(*popupWindow, u"result", &result);
        return Narrow(result.ToText().value_or(u"?"));
    };

    EXPECT_THAT(run(u"opener.fails()"), HasSubstr("threw: inner trouble"));
    EXPECT_EQ(run(u"(window.keep = opener.works)()"), "fine");

    // Once the opening page is gone, its functions cannot run any more.
    Load("http://exam.test/gone.htm");
    EXPECT_THAT(run(u"keep()"),
                HasSubstr("threw: the page that owns this object has been unloaded"));
    EXPECT_TRUE(popup->scriptErrors().empty());
}

TEST_F(EngineFixture, NavigationsIntoNamedFramesStayInThoseFrames) {
    Serve("http://exam.test/top.htm",
          "<html><body><iframe name='work' src='a.htm'></iframe></body></html>");
    Serve("http://exam.test/a.htm", "<html><body>a</body></html>");
    Serve("http://exam.test/b.htm", "<html><body>b</body></html>");
    Serve("http://exam.test/c.htm", "<html><body>c</body></html>");
    Load("http://exam.test/top.htm");
    host.events.clear();

    Evaluate("window.open('b.htm', 'work') !== null");
    Pump();
    browser->Navigate2(u"http://exam.test/c.htm", Variant(), Variant::String(u"work"), {},
                       Variant());
    Pump();

    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 http://exam.test/b.htm target=work",
                                         "NavigateComplete2 http://exam.test/b.htm",
                                         "DocumentComplete http://exam.test/b.htm",
                                         "BeforeNavigate2 http://exam.test/c.htm target=work",
                                         "NavigateComplete2 http://exam.test/c.htm",
                                         "DocumentComplete http://exam.test/c.htm"));
    EXPECT_EQ(Narrow(browser->LocationURL()), "http://exam.test/top.htm");
}

TEST_F(EngineFixture, NoHistoryFlagReplacesTheCurrentEntry) {
    Serve("http://exam.test/a.htm", "<html><body>a</body></html>");
    Serve("http://exam.test/b.htm", "<html><body>b</body></html>");
    Load("http://exam.test/a.htm");
    browser->Navigate2(u"http://exam.test/b.htm", Variant::Int32(navNoHistory | navNoWriteToCache),
                       Variant::String(u"_top"), {}, Variant());
    Pump();
    EXPECT_EQ(host.navigations.back().flags, navNoHistory | navNoWriteToCache);
    EXPECT_EQ(host.navigations.back().target, "_top");
    EXPECT_EQ(browser->history().entries().size(), 1u);
    EXPECT_EQ(browser->GoBack(), E_FAIL);
}

}  // namespace
}  // namespace zr::engine::testing

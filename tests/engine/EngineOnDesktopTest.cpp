// The simulated engine as a control on the simulated desktop: its window, loading through the
// thread's message loop, focus and typing through the desktop's keyboard, its boxes answered by
// the scripted user, right clicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineDesktopFixture.h"
#include "engine/EngineTestHost.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "engine/HtmlWindow.h"
#include "engine/sim/CandidateActions.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"
#include "platform/Input.h"
#include "platform/Kernel.h"
#include "platform/Shell.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kPage = "http://exam.test/page.htm";
constexpr UINT kControlId = 0xE900;

class EngineOnDesktopTest : public EngineDesktopFixture {
protected:
    EngineOnDesktopTest() {
        hostWindow = CreateOverlapped("Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        BrowserCreation creation;
        creation.parent = hostWindow;
        creation.rect = {0, 0, 800, 600};
        creation.style = WS_CHILD | WS_VISIBLE;
        creation.controlId = kControlId;
        creation.site = &host;
        creation.events = &host;
        control = CreateBrowserControl(creation);
        browser = dynamic_cast<sim::SimBrowser*>(control.get());
    }

    void Load(const std::string& url) {
        control->Navigate2(std::u16string(url.begin(), url.end()), Variant(), Variant(), {},
                           Variant());
        PumpFor(50);
    }

    std::shared_ptr<sim::SimDocument> Top() {
        return std::dynamic_pointer_cast<sim::SimDocument>(control->Document());
    }

    void ExpectBox(std::string text, UINT key) {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().ExpectBox(
            {std::move(text), std::nullopt, zr::sim::BoxAnswer::PressKey(key)});
    }

    EngineTestHost host;
    HWND hostWindow = nullptr;
    std::unique_ptr<WebBrowser> control;
    sim::SimBrowser* browser = nullptr;
};

TEST_F(EngineOnDesktopTest, ControlIsAVisibleChildWithItsIdAndLoadsThroughTheMessageLoop) {
    ASSERT_NE(browser, nullptr);
    HWND window = control->window();
    EXPECT_EQ(GetParent(window), hostWindow);
    EXPECT_EQ(GetDlgCtrlID(window), static_cast<int>(kControlId));
    EXPECT_TRUE(IsWindowVisible(window));
    engine.siteMap().AddHtml(kPage, "<html><body>page</body></html>");

    control->Navigate2(u"http://exam.test/page.htm", Variant(), Variant(), {}, Variant());
    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 http://exam.test/page.htm"));
    PumpFor(10);
    EXPECT_THAT(host.events, ElementsAre("BeforeNavigate2 http://exam.test/page.htm",
                                         "NavigateComplete2 http://exam.test/page.htm",
                                         "DocumentComplete http://exam.test/page.htm"));
    // The request carries the platform's user agent for the engine.
    char userAgent[1024] = {};
    DWORD size = sizeof userAgent;
    ASSERT_EQ(ObtainUserAgentString(0, userAgent, &size), S_OK);
    EXPECT_EQ(sim::FindHeader(engine.siteMap().requests().back().headers, "User-Agent"), userAgent);
}

TEST_F(EngineOnDesktopTest, NoInstalledFactoryMeansNoControl) {
    InstallBrowserFactory(nullptr);
    BrowserCreation creation;
    creation.parent = hostWindow;
    EXPECT_EQ(CreateBrowserControl(creation), nullptr);
}

TEST_F(EngineOnDesktopTest, TypedKeysBecomeCharactersInTheFocusedField) {
    engine.siteMap().AddHtml(kPage,
                             "<html><body><form action='done.htm'><input id='name' name='name'>"
                             "</form><textarea id='essay'></textarea></body></html>");
    engine.siteMap().AddHtml("http://exam.test/done.htm", "<html><body>done</body></html>");
    Load(kPage);
    sim::CandidateActions candidate(*browser);

    ASSERT_TRUE(candidate.Focus("name"));
    EXPECT_EQ(GetFocus(), control->window());
    EXPECT_EQ(Top()->tree().FindById("name")->Value(), "");
    candidate.Type("Ada Lovelac");
    PumpFor(500);
    EXPECT_EQ(Top()->tree().FindById("name")->Value(), "Ada Lovelac");
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey(VK_BACK).TypeText("ce");
    }
    PumpFor(200);
    EXPECT_EQ(Top()->tree().FindById("name")->Value(), "Ada Lovelace");

    // Tab moves on to the text area, where Enter is a line break.
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey(VK_TAB).TypeText("a").PressKey(VK_RETURN).TypeText("b");
    }
    PumpFor(300);
    EXPECT_EQ(Narrow(control->Document()->activeElement()->id()), "essay");
    EXPECT_EQ(Top()->tree().FindById("essay")->Value(), "a\nb");
}

TEST_F(EngineOnDesktopTest, EnterInATextFieldSubmitsItsForm) {
    engine.siteMap().AddHtml(kPage,
                             "<html><body><form action='done.htm'>"
                             "<input id='q' name='q'></form></body></html>");
    engine.siteMap().AddHtml("http://exam.test/done.htm", "<html><body>done</body></html>");
    Load(kPage);
    sim::CandidateActions candidate(*browser);
    candidate.Focus("q");
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().TypeText("42").PressKey(VK_RETURN);
    }
    PumpFor(300);
    EXPECT_EQ(Narrow(control->LocationURL()), "http://exam.test/done.htm?q=42");
}

class AcceleratorTakingHost : public EngineTestHost {
public:
    HRESULT TranslateAccelerator(const MSG& message) override {
        return message.message == WM_CHAR && message.wParam == 'x' ? S_OK : S_FALSE;
    }
};

TEST_F(EngineOnDesktopTest, HostSeesEveryKeyFirstAndMayTakeIt) {
    AcceleratorTakingHost takingHost;
    BrowserCreation creation;
    creation.parent = hostWindow;
    creation.rect = {0, 0, 100, 100};
    creation.style = WS_CHILD | WS_VISIBLE;
    creation.site = &takingHost;
    creation.events = &takingHost;
    auto other = engine.CreateBrowser(creation);
    engine.siteMap().AddHtml(kPage, "<html><body><input id='f'></body></html>");
    other->Navigate2(u"http://exam.test/page.htm", Variant(), Variant(), {}, Variant());
    PumpFor(20);
    auto* simulated = dynamic_cast<sim::SimBrowser*>(other.get());
    sim::CandidateActions(*simulated).Focus("f");
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().TypeText("axb");
    }
    PumpFor(300);
    auto page = std::dynamic_pointer_cast<sim::SimDocument>(other->Document());
    EXPECT_EQ(page->tree().FindById("f")->Value(), "ab");
}

TEST_F(EngineOnDesktopTest, AlertAndTheScriptErrorQuestionAreMessageBoxesTheUserAnswers) {
    host.scriptErrorGoOn.reset();
    engine.siteMap().AddHtml(kPage,
                             "<html><body><script>alert('Ten minutes left');"
                             "missing();</script><script>window.after = 1;</script></body></html>");
    ExpectBox("Ten minutes left", VK_RETURN);
    ExpectBox("Keep running scripts", 'N');
    Load(kPage);
    PumpFor(1000);

    auto boxes = [this] {
        zr::sim::BatonGuard guard(desktop().baton());
        return desktop().user().Boxes();
    }();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Message from the page");
    EXPECT_EQ(boxes[0].answer, IDOK);
    EXPECT_EQ(boxes[1].answer, IDNO);
    EXPECT_THAT(boxes[1].text, HasSubstr("missing"));
    EXPECT_FALSE(Top()->scriptsEnabled());
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(EngineOnDesktopTest, HostMayShowThePagesBoxesAndTheHelpItself) {
    host.showsUI = true;
    engine.siteMap().AddHtml(kPage,
                             "<html><body><input id='f'><script>"
                             "window.answer = confirm('Submit now?');</script></body></html>");
    Load(kPage);
    EXPECT_EQ(host.messagesShown, std::vector<std::string>{"Submit now?"});
    Variant answer;
    GetPropertyByName(*Top()->parentWindow(), u"answer", &answer);
    EXPECT_EQ(answer, Variant::Bool(true));
    sim::CandidateActions(*browser).Focus("f");
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey(VK_F1);
    }
    PumpFor(100);
    EXPECT_EQ(host.helpShown, 1);

    host.showsUI = false;
    {
        zr::sim::BatonGuard guard(desktop().baton());
        desktop().user().PressKey(VK_F1);
    }
    PumpFor(100);
    EXPECT_THAT(browser->commands(), ElementsAre("help"));
    {
        zr::sim::BatonGuard guard(desktop().baton());
        EXPECT_TRUE(desktop().user().Boxes().empty());
    }
}

TEST_F(EngineOnDesktopTest, PrintShowsTheEnginesPrintBoxAndRecordsTheAnswer) {
    engine.siteMap().AddHtml(kPage, "<html><head><title>Exam</title></head><body></body></html>");
    Load(kPage);
    ExpectBox("Print \"Exam\"", VK_ESCAPE);
    control->Document()->Exec(nullptr, OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    ExpectBox("Print \"Exam\"", VK_RETURN);
    control->Document()->Exec(nullptr, OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    EXPECT_EQ(control->Document()->Exec(&CGID_IWebBrowser, HTMLID_FIND, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(control->Document()->Exec(&CGID_IWebBrowser, HTMLID_VIEWSOURCE, 0, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(control->Document()->Exec(&CGID_IWebBrowser, HTMLID_OPTIONS, 0, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(control->Document()->Exec(&CGID_IWebBrowser, 99, 0, nullptr, nullptr),
              OLECMDERR_E_NOTSUPPORTED);
    EXPECT_EQ(control->Document()->Exec(&CGID_DocHostCommandHandler, 1, 0, nullptr, nullptr),
              OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_THAT(browser->commands(), ElementsAre("print: cancelled", "print: printed", "find",
                                                 "view source", "options"));
}

TEST_F(EngineOnDesktopTest, EditCommandsActOnTheFocusedField) {
    engine.siteMap().AddHtml(kPage,
                             "<html><body><input id='a' value='copy me'><input id='b'>"
                             "</body></html>");
    Load(kPage);
    sim::CandidateActions candidate(*browser);
    candidate.Focus("a");
    control->ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    control->ExecWB(OLECMDID_COPY, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    candidate.Focus("b");
    control->ExecWB(OLECMDID_PASTE, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    control->ExecWB(OLECMDID_PASTE, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    EXPECT_EQ(Top()->tree().FindById("b")->Value(), "copy mecopy me");
    candidate.Focus("a");
    control->ExecWB(OLECMDID_SELECTALL, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    control->ExecWB(OLECMDID_CUT, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    EXPECT_EQ(Top()->tree().FindById("a")->Value(), "");
}

TEST_F(EngineOnDesktopTest, PageTimersRunOnTheDesktopsClock) {
    engine.siteMap().AddHtml(kPage,
                             "<html><body><script>"
                             "setTimeout(function () { document.title = 'late'; }, 2000);"
                             "</script></body></html>");
    Load(kPage);
    PumpFor(1900);
    EXPECT_EQ(Narrow(control->Document()->title()), "");
    PumpFor(200);
    EXPECT_EQ(Narrow(control->Document()->title()), "late");
}

TEST_F(EngineOnDesktopTest, RightClickAsksTheHostForItsMenu) {
    engine.siteMap().AddHtml(kPage, "<html><body>x</body></html>");
    Load(kPage);
    HWND window = control->window();
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(host.contextMenus, 1);
    EXPECT_TRUE(browser->commands().empty());

    host.handleContextMenu = false;
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 20));
    EXPECT_EQ(host.contextMenus, 2);
    EXPECT_THAT(browser->commands(), ElementsAre("context menu"));
}

TEST_F(EngineOnDesktopTest, ClickingByTextFollowsLinksAndPressesButtons) {
    engine.siteMap().AddHtml(kPage,
                             "<html><body><a href='next.htm'> Next page </a>"
                             "<input type='button' value='Check' "
                             "onclick='document.title=\"checked\"'></body></html>");
    engine.siteMap().AddHtml("http://exam.test/next.htm", "<html><body>2</body></html>");
    Load(kPage);
    sim::CandidateActions candidate(*browser);
    EXPECT_FALSE(candidate.Click("No such thing"));
    EXPECT_TRUE(candidate.Click("Check"));
    EXPECT_EQ(Narrow(control->Document()->title()), "checked");
    EXPECT_TRUE(candidate.Click("Next page"));
    PumpFor(20);
    EXPECT_EQ(Narrow(control->LocationURL()), "http://exam.test/next.htm");
}

}  // namespace
}  // namespace zr::engine::testing

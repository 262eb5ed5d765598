// Pop-up windows in a running session: where they open and what they load, one window per
// address (byte for byte), the registry emptied at once when the page closes them all, the
// caption's close, the opener, the keys that stay inside the page, and typing in a pop-up's text
// field under the keyboard filter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/PopUpDialog.h"
#include "bridge/PopUpRegistry.h"
#include "bridge/ScriptBridge.h"
#include "bridge/SessionFixture.h"
#include "browser/ASBView.h"
#include "common/ProcessWide.h"
#include "engine/HtmlDocument.h"
#include "engine/sim/CandidateActions.h"
#include "engine/sim/HttpMessage.h"
#include "platform/Text.h"

namespace zr::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kNotes = "https://reference.example/notes.htm";
constexpr const char* kNotesUpper = "https://reference.example/Notes.htm";
constexpr const char* kTables = "https://reference.example/tables.htm";

// The exam page takes what a pop-up sends it through window.opener.
constexpr const char* kExamPage =
    "<html><head><title>Exam</title><script>"
    "function noteFromPopUp(text) { external.SB_WriteLog('note: ' + text); }"
    "</script></head><body><p>Question 1</p></body></html>";

constexpr const char* kNotesPage =
    "<html><head><title>Notes</title></head><body>"
    "<form id='f' onsubmit=\"document.title = 'submitted'; return false;\">"
    "<input id='note' type='text'></form>"
    "<button id='send' onclick=\"opener.noteFromPopUp(document.getElementById('note').value)\">"
    "Send</button><a id='tables' href='https://reference.example/tables.htm'>Tables</a>"
    "</body></html>";

class PopUpWindowTest : public SessionFixture {
protected:
    void SetUp() override {
        Serve(kNotes, kNotesPage);
        Serve(kNotesUpper, kNotesPage);
        Serve(kTables, "<html><head><title>Tables</title></head><body>1 2 3</body></html>");
        Begin(kExamPage);
    }

    bool PopUp(const std::string& options) { return external().SB_PopUp(options); }
    static const PopUpRegistry& Registry() { return ProcessWide().secondaryWindows.popUps; }
    // The page's title: what the tests' pages write their findings into.
    std::string TitleIn(CWebBrowser2& browser) {
        const auto document = DocumentOf(browser);
        return document != nullptr ? WideToAnsi(document->title()) : "<no page>";
    }
    std::string NoteIn(CPopUpDialog& popUp) {
        RunScriptIn(popUp.browser(), "document.title = document.getElementById('note').value");
        return TitleIn(popUp.browser());
    }
    std::string ExamAddress() { return WideToAnsi(app.mainView->GetHtmlDocument()->url()); }
    engine::sim::CandidateActions Candidate(CPopUpDialog& popUp) {
        return engine::sim::CandidateActions(SimBrowserOf(popUp.browser()));
    }
};

TEST_F(PopUpWindowTest, APopUpOpensWhereItsOptionsSayAndLoadsWithoutTheExamHeaders) {
    RunExamScript("document.title = String(external.SB_PopUp(\"href='" + std::string(kNotes) +
                  "',left=10,top=20,width=50%,height=300\"))");
    Run();
    EXPECT_EQ(WideToAnsi(app.mainView->GetHtmlDocument()->title()), "true");
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_NE(popUp, nullptr);
    const HWND window = popUp->m_hWnd;

    // 50% of a 1920-pixel-wide screen is 50 x 19 pixels; the outer rectangle is the one asked.
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right - rect.left, 950);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    EXPECT_TRUE(IsWindowVisible(window));
    const DWORD style = Style(window);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & WS_THICKFRAME, 0u);  // not resizable by default
    // Opened without a parent, it is the main window's, so the main window never covers it.
    EXPECT_EQ(GetWindow(window, GW_OWNER), app.GetMainWnd()->m_hWnd);
    // The HTML control fills the client area.
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(GetDlgCtrlID(popUp->browser().m_hWnd), 0);
    RECT control = WindowRect(popUp->browser().m_hWnd);
    EXPECT_EQ(control.right - control.left, client.right);
    EXPECT_EQ(control.bottom - control.top, client.bottom);
    EXPECT_EQ(TitleIn(popUp->browser()), "Notes");

    // The exam's requests carry the system's headers; the pop-up's carry none of them.
    ASSERT_EQ(RequestsTo(kStartUrl).size(), 1u);
    ASSERT_EQ(RequestsTo(kNotes).size(), 1u);
    const auto* examRequest = RequestsTo(kStartUrl).front();
    const auto* popUpRequest = RequestsTo(kNotes).front();
    auto header = [](const engine::sim::HttpRequest& request, const std::string& name) {
        for (const engine::sim::HttpHeader& line : request.headers) {
            if (line.name == name) {
                return line.value;
            }
        }
        return std::string("<none>");
    };
    for (const char* name : {"ASB-SecurityCode", "Request-Time", "MSIE-Version"}) {
        EXPECT_NE(header(*examRequest, name), "<none>") << name;
        EXPECT_EQ(header(*popUpRequest, name), "<none>") << name;
    }
    EXPECT_NE(header(*examRequest, "User-Agent").find("Ardentis Zeruru"), std::string::npos);
    EXPECT_EQ(header(*popUpRequest, "User-Agent").find("Ardentis Zeruru"), std::string::npos);
    EXPECT_THAT(LastRunLines(), Contains("Opening pop-up href='" + std::string(kNotes) +
                                         "',left=10,top=20,width=50%,height=300"));
}

TEST_F(PopUpWindowTest, APopUpPageHasNoneOfTheExamPagesHostAnswers) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_NE(popUp, nullptr);
    // Neither the system's window.external (the engine's own object has none of its methods)
    // nor the console script; the exam page has both.
    auto probe = [](const std::string& who) {
        return "var answer = 'reached'; try { external.SB_WriteLog('" + who +
               "'); } catch (e) { answer = 'refused'; } document.title = answer + ',' + "
               "typeof console";
    };
    RunScriptIn(popUp->browser(), probe("from the pop-up"));
    EXPECT_EQ(TitleIn(popUp->browser()), "refused,undefined");
    RunExamScript(probe("from the exam"));
    EXPECT_EQ(WideToAnsi(app.mainView->GetHtmlDocument()->title()), "reached,object");
    EXPECT_THAT(LastRunLines(), Contains("from the exam"));
    EXPECT_THAT(LastRunLines(), ::testing::Not(Contains("from the pop-up")));
}

TEST_F(PopUpWindowTest, OneWindowPerAddressWhichOnlyComesBackWhenAskedAgain) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes + " left=5 top=5 width=400 height=300"));
    Run();
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_NE(popUp, nullptr);
    const HWND window = popUp->m_hWnd;
    const RECT first = WindowRect(window);

    // The candidate follows a link inside it and hides it; the page asks again with other sizes.
    ASSERT_TRUE(Candidate(*popUp).Click("tables"));
    Run();
    EXPECT_EQ(TitleIn(popUp->browser()), "Tables");
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes + " left=300 width=900"));
    Run();

    // The same window, shown again, neither moved, resized nor navigated back.
    EXPECT_EQ(Registry().size(), 1u);
    EXPECT_EQ(FindPopUp(kNotes), popUp);
    EXPECT_TRUE(IsWindowVisible(window));
    const RECT again = WindowRect(window);
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.right, first.right);
    EXPECT_EQ(TitleIn(popUp->browser()), "Tables");
    EXPECT_EQ(RequestsTo(kNotes).size(), 1u);
}

TEST_F(PopUpWindowTest, AddressesThatDifferOnlyInCaseAreTwoWindowsInByteOrder) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    ASSERT_TRUE(PopUp(std::string("href=") + kNotesUpper));
    Run();
    ASSERT_EQ(Registry().size(), 2u);
    // "N" sorts before "n".
    EXPECT_EQ(Registry().begin()->first, kNotesUpper);
    EXPECT_NE(FindPopUp(kNotes)->m_hWnd, FindPopUp(kNotesUpper)->m_hWnd);
}

TEST_F(PopUpWindowTest, ClosingAllEmptiesTheRegistryAtOnceAndTheWindowsGoWithTheirMessages) {
    EXPECT_FALSE(external().SB_ClosePopUps());
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    ASSERT_TRUE(PopUp(std::string("href=") + kTables));
    Run();
    const HWND notes = FindPopUp(kNotes)->m_hWnd;
    const HWND tables = FindPopUp(kTables)->m_hWnd;

    EXPECT_TRUE(external().SB_ClosePopUps());
    EXPECT_TRUE(Registry().empty());
    EXPECT_FALSE(external().SB_ClosePopUps());
    // The windows are still there until their posted WM_CLOSE arrives.
    EXPECT_TRUE(IsWindow(notes));
    EXPECT_TRUE(IsWindow(tables));
    Run();
    EXPECT_FALSE(IsWindow(notes));
    EXPECT_FALSE(IsWindow(tables));
}

TEST_F(PopUpWindowTest, APopUpOpenedAgainBeforeTheCloseArrivedKeepsItsEntry) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    const HWND old = FindPopUp(kNotes)->m_hWnd;
    // Everything closes and the same address opens again in one script, before the loop runs.
    RunExamScript("external.SB_ClosePopUps(); external.SB_PopUp(\"href=" + std::string(kNotes) +
                  "\")");
    Run();
    EXPECT_FALSE(IsWindow(old));
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(IsWindowVisible(popUp->m_hWnd));
    // So the page can still close it, and asking again does not open a second one.
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    EXPECT_EQ(Registry().size(), 1u);
    EXPECT_TRUE(external().SB_ClosePopUps());
}

TEST_F(PopUpWindowTest, TheCaptionsCloseButtonDestroysThePopUpAndItLeavesTheRegistry) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    const HWND window = FindPopUp(kNotes)->m_hWnd;
    ClickCloseButton(window);
    Run();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(Registry().empty());
    EXPECT_FALSE(external().SB_ClosePopUps());
    // Asked again, the address opens in a new window.
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    ASSERT_NE(FindPopUp(kNotes), nullptr);
    EXPECT_NE(FindPopUp(kNotes)->m_hWnd, window);
}

TEST_F(PopUpWindowTest, ResizableAddsTheSizingBorder) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes + " width=500 height=400 resizable=Yes"));
    Run();
    const HWND window = FindPopUp(kNotes)->m_hWnd;
    EXPECT_NE(Style(window) & WS_THICKFRAME, 0u);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(rect.bottom - rect.top, 400);
}

TEST_F(PopUpWindowTest, ThePopUpPageReachesTheExamPageAsItsOpener) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->openerSet());
    ASSERT_TRUE(Candidate(*popUp).Focus("note"));
    Candidate(*popUp).Type("integral");
    Run();
    EXPECT_EQ(NoteIn(*popUp), "integral");
    ASSERT_TRUE(Candidate(*popUp).Click("send"));
    Run();
    EXPECT_THAT(LastRunLines(), Contains("note: integral"));
}

TEST_F(PopUpWindowTest, EnterAndEscapeActInsideThePageAndNeverCloseThePopUp) {
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_TRUE(Candidate(*popUp).Focus("note"));
    Run();
    // Escape reaches the page only while the keyboard filter's typing rules are off (as while
    // the exit confirmation is up): they swallow it in a text field.
    app.keyboardFilterActive = false;
    Press({VK_ESCAPE});
    Run();
    app.keyboardFilterActive = true;
    EXPECT_TRUE(IsWindowVisible(popUp->m_hWnd));
    Press({VK_RETURN});
    Run();
    EXPECT_TRUE(IsWindowVisible(popUp->m_hWnd));
    EXPECT_EQ(FindPopUp(kNotes), popUp);
    EXPECT_EQ(TitleIn(popUp->browser()), "submitted");
}

TEST_F(PopUpWindowTest, TheTypingRulesLookAtThePopUpThatHoldsTheFocus) {
    // An error page on which the exam allows going back: Backspace outside a text field there
    // goes back.
    RunExamScript("location.href = 'https://exam.example/start?page=2'");
    Run();
    ASSERT_TRUE(PopUp(std::string("href=") + kNotes));
    Run();
    CPopUpDialog* popUp = FindPopUp(kNotes);
    ASSERT_TRUE(Candidate(*popUp).Focus("note"));
    Candidate(*popUp).Type("ab");
    Run();
    app.errorBackAllowed = 1;
    const HWND foreground = GetForegroundWindow();

    // In the pop-up's text field Backspace deletes a character and the exam page stays.
    Press({VK_BACK});
    Run();
    EXPECT_EQ(NoteIn(*popUp), "a");
    EXPECT_EQ(ExamAddress(), "https://exam.example/start?page=2");
    // Alt+Tab is swallowed whatever holds the focus.
    Press({VK_MENU, VK_TAB});
    Run();
    EXPECT_EQ(GetForegroundWindow(), foreground);

    // With the focus back on the exam page (no text field there), the same key goes back.
    SetFocus(app.mainView->BrowserControlWindow());
    app.errorBackAllowed = 1;
    Press({VK_BACK});
    Run();
    EXPECT_EQ(ExamAddress(), kStartUrl);
}

}  // namespace
}  // namespace zr::test

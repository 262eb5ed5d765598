// The main frame in a running session: its shape, the toolbar's visibility rule, the commands'
// enabling from the page's settings (and the drop of a disabled command), Back, Home, and the
// close step with its confirmation.
#include <gtest/gtest.h>

#include "app/ApplicationFixture.h"
#include "bridge/MainFrame.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "framework/CCmdUI.h"
#include "platform/Gdi.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Keyboard.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::test {
namespace {

constexpr const char* kLink = "arsb:url=aHR0cHM6Ly9leGFtLmV4YW1wbGUvc3RhcnQ&lang=en";
constexpr const char* kStartUrl = "https://exam.example/start";
constexpr const char* kWarning = "Part of Ardentis Zeruru's security processes";
constexpr const char* kConfirmation = "Ardentis Zeruru will now close.";
// Long enough for the splash window to have gone by itself.
constexpr DWORD kPastSplash = 2500;

class MainFrameTest : public ApplicationFixture {
protected:
    void SetUp() override {
        Answer(kWarning);
        ASSERT_TRUE(StartSession(app, kLink));
        RunSessionFor(app, kPastSplash);
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        toolBar = GetDlgItem(frame->m_hWnd, static_cast<int>(AFX_IDW_TOOLBAR));
        ASSERT_NE(toolBar, nullptr);
    }
    void TearDown() override {
        // A session the test left running ends as the page would end it.
        if (app.m_pMainWnd != nullptr) {
            external().SB_CloseAS();
            RunSessionFor(app, 500);
            FinishSession(app);
        }
    }

    bool Enabled(UINT command) {
        CTestCmdUI state;
        state.m_nID = command;
        state.DoUpdate(frame, FALSE);
        return state.m_bEnabled != FALSE;
    }
    bool ButtonEnabled(UINT command) {
        return SendMessageA(toolBar, TB_ISBUTTONENABLED, command, 0) != 0;
    }
    void Press(std::initializer_list<UINT> keys) {
        sim::BatonGuard guard(desktop().baton());
        for (const UINT key : keys) {
            desktop().keyboard().Key(key, false);
        }
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
            desktop().keyboard().Key(*key, true);
        }
    }
    void ClickButton(UINT command) {
        const auto index =
            static_cast<WPARAM>(SendMessageA(toolBar, TB_COMMANDTOINDEX, command, 0));
        RECT rect{};
        ASSERT_TRUE(SendMessageA(toolBar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)));
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(toolBar, &centre);
        sim::BatonGuard guard(desktop().baton());
        desktop().keyboard().Click(centre);
    }
    CScriptBridge& external() { return *app.external; }
    RECT ViewRect() const {
        RECT view{};
        GetWindowRect(app.mainView->m_hWnd, &view);
        return view;
    }

    CASBApp app;
    CMainFrame* frame = nullptr;
    HWND toolBar = nullptr;
};

TEST_F(MainFrameTest, AFreshSessionIsAMaximisedPopUpWithoutMenuOrToolbar) {
    const HWND hwnd = frame->m_hWnd;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    EXPECT_EQ(style & ~(WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS), WS_POPUP | WS_MAXIMIZE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER), 0u);
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_EQ(GetMenu(hwnd), nullptr);

    // The toolbar: the flat toolbar control with the resource's four buttons, hidden.
    char className[64] = {};
    GetClassNameA(toolBar, className, sizeof(className));
    EXPECT_STREQ(className, TOOLBARCLASSNAMEA);
    EXPECT_NE(static_cast<DWORD>(GetWindowLongA(toolBar, GWL_STYLE)) & TBSTYLE_FLAT, 0u);
    ASSERT_EQ(SendMessageA(toolBar, TB_BUTTONCOUNT, 0, 0), 4);
    const UINT commands[] = {resources::ID_NAVIGATE_BACK, resources::ID_NAVIGATE_REFRESH,
                             resources::ID_FILE_PRINT, resources::ID_APP_EXIT};
    for (int index = 0; index < 4; ++index) {
        TBBUTTON button{};
        SendMessageA(toolBar, TB_GETBUTTON, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), commands[index]) << index;
    }
    EXPECT_FALSE(IsWindowVisible(toolBar));
    // Hidden, it takes no room: the view has the whole client area.
    RECT client{};
    GetClientRect(hwnd, &client);
    const RECT view = ViewRect();
    EXPECT_EQ(view.top, client.top);
    EXPECT_EQ(view.bottom - view.top, client.bottom - client.top);
}

TEST_F(MainFrameTest, WithEverySettingOffTheCommandsAreDisabledAndTheirKeysDoNothing) {
    for (const UINT command : {resources::ID_NAVIGATE_BACK, resources::ID_NAVIGATE_HOME,
                               resources::ID_NAVIGATE_REFRESH, resources::ID_APP_EXIT}) {
        EXPECT_FALSE(Enabled(command)) << command;
    }
    // The keyboard filter swallows Alt+F4 while nothing allows it.
    Press({VK_MENU, VK_F4});
    RunSessionFor(app, 500);
    EXPECT_EQ(Boxes().size(), 1u);  // the start-up warning only

    // Once Alt+F4 is allowed the keys reach the frame's accelerator, but Exit stays disabled:
    // its command is dropped and no confirmation comes. (Without a hosted page the typing
    // rules swallow a lone Alt; with them off it reaches the frame as it does over a page.)
    external().SB_SetCanAltF4(true);
    app.keyboardFilterActive = false;
    Press({VK_MENU, VK_F4});
    RunSessionFor(app, 500);
    app.keyboardFilterActive = true;
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
    EXPECT_EQ(Boxes().size(), 1u);

    // A Home command is dropped likewise: the remembered navigation stays.
    app.mainView->Navigate("https://exam.example/question/2", 0x4, nullptr, nullptr, nullptr, 0);
    PostMessageA(frame->m_hWnd, WM_COMMAND, resources::ID_NAVIGATE_HOME, 0);
    RunSessionFor(app, 200);
    EXPECT_EQ(app.mainView->GetLastUrl(), "https://exam.example/question/2");
}

TEST_F(MainFrameTest, EachSettingEnablesItsCommandAndHomeNavigatesToTheStartWithTheLastFlags) {
    external().SB_SetCanRefresh(true);
    EXPECT_TRUE(Enabled(resources::ID_NAVIGATE_REFRESH));
    EXPECT_FALSE(Enabled(resources::ID_NAVIGATE_HOME));
    external().SB_SetCanExit(true);
    EXPECT_TRUE(Enabled(resources::ID_APP_EXIT));
    external().SB_SetCanExit(false);
    app.errorExitAllowed = 1;
    EXPECT_TRUE(Enabled(resources::ID_APP_EXIT));
    EXPECT_FALSE(Enabled(resources::ID_NAVIGATE_BACK));
    app.errorBackAllowed = 1;
    EXPECT_TRUE(Enabled(resources::ID_NAVIGATE_BACK));

    // Home has no button and no key, but a Home command that arrives is carried out once
    // CanHome allows it.
    external().SB_SetCanHome(true);
    EXPECT_TRUE(Enabled(resources::ID_NAVIGATE_HOME));
    EXPECT_EQ(SendMessageA(toolBar, TB_COMMANDTOINDEX, resources::ID_NAVIGATE_HOME, 0), -1);
    app.mainView->Navigate("https://exam.example/question/2", 0x4, nullptr, nullptr, nullptr, 0);
    PostMessageA(frame->m_hWnd, WM_COMMAND, resources::ID_NAVIGATE_HOME, 0);
    RunSessionFor(app, 200);
    EXPECT_EQ(app.mainView->GetLastUrl(), kStartUrl);
    EXPECT_EQ(app.mainView->GetLastNavigateFlags(), 0x4u);
}

TEST_F(MainFrameTest, TheToolbarFollowsTheSettingsOnlyAtTheNextPageOrBack) {
    external().SB_SetToolbarVisibility(true);
    RunSessionFor(app, 200);
    EXPECT_FALSE(IsWindowVisible(toolBar));

    // A completed page re-evaluates the rule; the toolbar shows at the next idle layout and
    // the view moves below it.
    external().UpdateToolbarVisibility();
    EXPECT_FALSE(IsWindowVisible(toolBar));
    RunSessionFor(app, 200);
    EXPECT_TRUE(IsWindowVisible(toolBar));
    RECT bar{};
    GetWindowRect(toolBar, &bar);
    EXPECT_EQ(ViewRect().top, bar.bottom);
    EXPECT_GT(bar.bottom, bar.top);

    // CanHome alone never shows it.
    external().SB_SetToolbarVisibility(false);
    external().SB_SetCanHome(true);
    external().UpdateToolbarVisibility();
    RunSessionFor(app, 200);
    EXPECT_FALSE(IsWindowVisible(toolBar));
}

TEST_F(MainFrameTest, AnErrorPageAllowingBackShowsTheToolbarAndBackWorksOnce) {
    // What the main view does when an error page completes with CanGoBackOnError set.
    external().SB_SetCanGoBackOnError(true);
    app.errorBackAllowed = 1;
    external().UpdateToolbarVisibility();
    RunSessionFor(app, 200);
    ASSERT_TRUE(IsWindowVisible(toolBar));
    EXPECT_TRUE(ButtonEnabled(resources::ID_NAVIGATE_BACK));
    EXPECT_FALSE(ButtonEnabled(resources::ID_NAVIGATE_REFRESH));
    EXPECT_FALSE(ButtonEnabled(resources::ID_APP_EXIT));

    ClickButton(resources::ID_NAVIGATE_BACK);
    RunSessionFor(app, 200);
    EXPECT_EQ(app.errorBackAllowed, 0);
    EXPECT_EQ(app.errorExitAllowed, 0);
    EXPECT_FALSE(IsWindowVisible(toolBar));
    EXPECT_FALSE(Enabled(resources::ID_NAVIGATE_BACK));

    // With another toolbar setting on, Back leaves the toolbar up.
    external().SB_SetCanRefresh(true);
    app.errorBackAllowed = 1;
    external().UpdateToolbarVisibility();
    RunSessionFor(app, 200);
    ClickButton(resources::ID_NAVIGATE_BACK);
    RunSessionFor(app, 200);
    EXPECT_EQ(app.errorBackAllowed, 0);
    EXPECT_TRUE(IsWindowVisible(toolBar));
    EXPECT_FALSE(ButtonEnabled(resources::ID_NAVIGATE_BACK));
}

TEST_F(MainFrameTest, NoAtTheConfirmationLeavesTheSessionAsItWasAndYesEndsIt) {
    // The candidate answers by keyboard: the keyboard filter must let N and Y reach the box.
    Answer(kConfirmation, 'N');
    external().SB_ExitAS();
    RunSessionFor(app, 1000);
    std::vector<sim::ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, *resources::FindString(resources::IDS_CONFIRM_EXIT));
    EXPECT_EQ(boxes[1].style & (MB_TYPEMASK | MB_ICONMASK), MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].answer, IDNO);
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
    EXPECT_TRUE(app.keyboardFilterActive);
    EXPECT_TRUE(app.confirmExit);
    EXPECT_FALSE(IsIconic(app.mainView->m_hWnd));

    // Alt+F4, once the page allows exiting, asks the same question.
    external().SB_SetCanExit(true);
    Answer(kConfirmation, 'Y');
    Press({VK_MENU, VK_F4});
    RunSessionFor(app, 1000);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].answer, IDYES);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(FinishSession(app), 0);
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(MainFrameTest, CloseWithoutAskingClosesAtOnceEvenAfterAnEarlierNo) {
    Answer(kConfirmation, 'N');
    external().SB_ExitAS();
    RunSessionFor(app, 1000);
    ASSERT_TRUE(IsWindow(frame->m_hWnd));

    external().SB_CloseAS();
    RunSessionFor(app, 500);
    EXPECT_FALSE(app.confirmExit);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(Boxes().size(), 2u);  // the warning and the one No
    EXPECT_EQ(FinishSession(app), 0);
    EXPECT_TRUE(desktop().Failures().empty());
}

}  // namespace
}  // namespace zr::test

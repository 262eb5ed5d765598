// A frame's toolbar: laid out above the view, shown or hidden at once or at the next idle
// layout, its buttons' states pushed on idle from the update handlers, its clicks routed as
// commands (and dropped when the command is disabled).
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdUI.h"
#include "framework/CCreateContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CToolBar.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "support/MessageSequence.h"

namespace zr::test {
namespace {

constexpr UINT kBack = 32767;
constexpr UINT kUnhandled = 32770;

class PaneView : public CView {
public:
    inline static const CRuntimeClass runtimeClass{"ControlBarPaneView", &CView::runtimeClass,
                                                   &CreateObjectOf<PaneView>};
};

class BarFrame : public CFrameWnd {
public:
    CToolBar toolBar;
    bool backEnabled = false;
    int backRuns = 0;

protected:
    int OnCreate(CREATESTRUCTA* cs) {
        if (CFrameWnd::OnCreate(cs) == -1) {
            return -1;
        }
        if (!toolBar.CreateEx(this, TBSTYLE_FLAT,
                              WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY |
                                  CBRS_SIZE_DYNAMIC)) {
            return -1;
        }
        const UINT buttons[] = {kBack, 0, ID_APP_EXIT, kUnhandled};
        toolBar.SetButtons(buttons, 4);
        return 0;
    }
    void OnBack() { ++backRuns; }
    void OnUpdateBack(CCmdUI* cmdUI) { cmdUI->Enable(backEnabled); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&BarFrame::OnCreate>(),
        ON_COMMAND<&BarFrame::OnBack>(kBack),
        ON_UPDATE_COMMAND_UI<&BarFrame::OnUpdateBack>(kBack),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class ControlBarTest : public FrameworkTest {
protected:
    void SetUp() override {
        frame = new BarFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS<PaneView>();
        ASSERT_TRUE(frame->LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr, &context));
        app.m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOWNORMAL);
        view = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
    }
    RECT ViewRect() const {
        RECT rect{};
        view->GetWindowRect(&rect);
        POINT topLeft{rect.left, rect.top};
        frame->ScreenToClient(&topLeft);
        return RECT{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left,
                    topLeft.y + rect.bottom - rect.top};
    }
    BOOL ButtonEnabled(UINT command) const {
        return frame->toolBar.GetToolBarCtrl().IsButtonEnabled(static_cast<int>(command));
    }
    POINT ButtonCentre(int index) const {
        RECT rect{};
        frame->toolBar.GetToolBarCtrl().GetItemRect(index, &rect);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        frame->toolBar.ClientToScreen(&centre);
        return centre;
    }

    CWinApp app;
    BarFrame* frame = nullptr;
    CWnd* view = nullptr;
};

TEST_F(ControlBarTest, TheToolbarTakesTheTopAndTheViewTheRest) {
    RECT client{};
    frame->GetClientRect(&client);
    RECT bar{};
    frame->toolBar.GetWindowRect(&bar);
    EXPECT_EQ(bar.bottom - bar.top, 22);
    EXPECT_EQ(bar.right - bar.left, client.right);
    const RECT viewRect = ViewRect();
    EXPECT_EQ(viewRect.top, 22);
    EXPECT_EQ(viewRect.bottom, client.bottom);
    // The bar's CBRS_ styles are the bar's, not the window's.
    EXPECT_EQ(frame->toolBar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
    EXPECT_EQ(frame->toolBar.GetStyle() & CBRS_ALIGN_ANY, 0u);
    EXPECT_NE(frame->toolBar.GetStyle() & TBSTYLE_FLAT, 0u);
}

TEST_F(ControlBarTest, ADelayedHideWaitsForTheNextIdleLayoutAndAnImmediateShowDoesNot) {
    frame->ShowControlBar(&frame->toolBar, FALSE, TRUE);
    EXPECT_TRUE(frame->toolBar.IsWindowVisible());
    EXPECT_FALSE(frame->toolBar.IsVisible());  // about to go
    EXPECT_EQ(ViewRect().top, 22);

    app.OnIdle(0);
    EXPECT_FALSE(frame->toolBar.IsWindowVisible());
    EXPECT_EQ(ViewRect().top, 0);

    frame->ShowControlBar(&frame->toolBar, TRUE, FALSE);
    EXPECT_TRUE(frame->toolBar.IsWindowVisible());
    EXPECT_EQ(ViewRect().top, 22);

    // A delayed change that is undone before idle time leaves the bar as it was.
    frame->ShowControlBar(&frame->toolBar, FALSE, TRUE);
    frame->ShowControlBar(&frame->toolBar, TRUE, TRUE);
    app.OnIdle(0);
    EXPECT_TRUE(frame->toolBar.IsWindowVisible());
    EXPECT_EQ(ViewRect().top, 22);
}

// The first idle pass: the main frame, then its descendants (the toolbar asks the frame's
// update handlers about each button and sets each one's state).
constexpr ExpectedMessage kIdleUpdate[] = {
    {WM_IDLEUPDATECMDUI, sent | parent | wparam, TRUE},
    {WM_IDLEUPDATECMDUI, sent | wparam, TRUE},
    {TB_BUTTONCOUNT, sent},
    {TB_GETBUTTON, sent | wparam, 0},
    {TB_ENABLEBUTTON, sent | wparam | lparam, kBack, FALSE},
    {TB_GETBUTTON, sent | wparam, 1},
    {TB_GETBUTTON, sent | wparam, 2},
    {TB_ENABLEBUTTON, sent | wparam | lparam, ID_APP_EXIT, TRUE},
    {TB_GETBUTTON, sent | wparam, 3},
    {TB_ENABLEBUTTON, sent | wparam | lparam, kUnhandled, FALSE},
};

TEST_F(ControlBarTest, ButtonStatesFollowTheUpdateHandlersOnIdle) {
    Watch(frame->m_hWnd, sim::WatchRole::Parent);
    Watch(frame->toolBar.m_hWnd);
    ClearRecording();
    app.OnIdle(0);
    expect_sequence(kIdleUpdate, "OnIdle(0)");
    EXPECT_FALSE(ButtonEnabled(kBack));
    // The application handles Exit; nobody handles the last button.
    EXPECT_TRUE(ButtonEnabled(ID_APP_EXIT));
    EXPECT_FALSE(ButtonEnabled(kUnhandled));

    frame->backEnabled = true;
    EXPECT_FALSE(ButtonEnabled(kBack));  // nothing changes before idle time
    app.OnIdle(0);
    EXPECT_TRUE(ButtonEnabled(kBack));

    // A hidden bar is not updated.
    frame->ShowControlBar(&frame->toolBar, FALSE, FALSE);
    frame->backEnabled = false;
    app.OnIdle(0);
    EXPECT_TRUE(ButtonEnabled(kBack));
}

TEST_F(ControlBarTest, AToolbarClickRunsTheCommandOnlyWhileItIsEnabled) {
    frame->backEnabled = true;
    app.OnIdle(0);
    ClickAt(ButtonCentre(0));
    PumpThroughApp();
    EXPECT_EQ(frame->backRuns, 1);

    // Disabled since the last idle update: the button still looks enabled, but the command is
    // asked again before it runs, and dropped.
    frame->backEnabled = false;
    ClickAt(ButtonCentre(0));
    PumpThroughApp();
    EXPECT_EQ(frame->backRuns, 1);

    // After the idle update the button itself refuses the click.
    app.OnIdle(0);
    ClickAt(ButtonCentre(0));
    PumpThroughApp();
    EXPECT_EQ(frame->backRuns, 1);
}

TEST_F(ControlBarTest, AToolbarResourceGivesTheButtonsTheirCommandsSizesAndImages) {
    CToolBar loaded;
    ASSERT_TRUE(loaded.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, RECT{0, 0, 0, 0},
                                AFX_IDW_TOOLBAR + 1));
    ASSERT_TRUE(loaded.LoadToolBar(128));
    CToolBarCtrl& control = loaded.GetToolBarCtrl();
    ASSERT_EQ(control.GetButtonCount(), 4);
    const UINT commands[] = {32767, 32769, ID_FILE_PRINT, ID_APP_EXIT};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        ASSERT_TRUE(control.GetButton(i, &button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), commands[i]);
        EXPECT_EQ(button.iBitmap, i);
        EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
    }
    // The resource's 16 x 15 images on 23 x 22 buttons.
    EXPECT_EQ(control.GetButtonSize().cx, 23);
    EXPECT_EQ(control.GetButtonSize().cy, 22);
    EXPECT_FALSE(loaded.LoadToolBar(4242));  // no such resource
    loaded.DestroyWindow();
}

}  // namespace
}  // namespace zr::test

// Command routing in a document frame: the active view, its document, the frame, then the
// application; update handlers asked before a command runs, a disabled command dropped.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdUI.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"

namespace zr::test {
namespace {

enum Command : UINT {
    kViewOnly = 100,
    kDocumentOnly,
    kFrameOnly,
    kAppOnly,
    kEveryone,
    kDocumentAndFrame,
    kFrameAndApp,
    kDisabledByView,
    kPassedOnByView,
    kNobody,
    kRangeFirst = 200,
    kRangeLast = 209,
};

class RoutingApp : public CWinApp {
public:
    CallLog log;
    bool passedOnEnabled = true;

protected:
    void OnApp() { log.push_back("app"); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&RoutingApp::OnApp>(kAppOnly),
        ON_COMMAND<&RoutingApp::OnApp>(kEveryone),
        ON_COMMAND<&RoutingApp::OnApp>(kFrameAndApp),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWinApp::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

void Note(const char* who) {
    static_cast<RoutingApp*>(AfxGetApp())->log.push_back(who);
}

class RoutingDocument : public CDocument {
protected:
    void OnDocument() { Note("document"); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&RoutingDocument::OnDocument>(kDocumentOnly),
        ON_COMMAND<&RoutingDocument::OnDocument>(kEveryone),
        ON_COMMAND<&RoutingDocument::OnDocument>(kDocumentAndFrame),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CDocument::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
    inline static const CRuntimeClass runtimeClass{"RoutingDocument", &CDocument::runtimeClass,
                                                   &CreateObjectOf<RoutingDocument>};
};

class RoutingView : public CView {
protected:
    void OnView() { Note("view"); }
    void OnUpdateDisabled(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    void OnUpdatePassedOn(CCmdUI* cmdUI) {
        Note("view update");
        cmdUI->ContinueRouting();
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&RoutingView::OnView>(kViewOnly),
        ON_COMMAND<&RoutingView::OnView>(kEveryone),
        ON_UPDATE_COMMAND_UI<&RoutingView::OnUpdateDisabled>(kDisabledByView),
        ON_UPDATE_COMMAND_UI<&RoutingView::OnUpdatePassedOn>(kPassedOnByView),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CView::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
    inline static const CRuntimeClass runtimeClass{"RoutingView", &CView::runtimeClass,
                                                   &CreateObjectOf<RoutingView>};
};

class RoutingFrame : public CFrameWnd {
protected:
    void OnFrame() { Note("frame"); }
    void OnRange(UINT id) { Note(("frame range " + std::to_string(id)).c_str()); }
    void OnUpdatePassedOn(CCmdUI* cmdUI) {
        Note("frame update");
        cmdUI->Enable(static_cast<RoutingApp*>(AfxGetApp())->passedOnEnabled);
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND<&RoutingFrame::OnFrame>(kFrameOnly),
        ON_COMMAND<&RoutingFrame::OnFrame>(kEveryone),
        ON_COMMAND<&RoutingFrame::OnFrame>(kDocumentAndFrame),
        ON_COMMAND<&RoutingFrame::OnFrame>(kFrameAndApp),
        ON_COMMAND<&RoutingFrame::OnFrame>(kDisabledByView),
        ON_COMMAND<&RoutingFrame::OnFrame>(kPassedOnByView),
        ON_COMMAND_RANGE<&RoutingFrame::OnRange>(kRangeFirst, kRangeLast),
        ON_UPDATE_COMMAND_UI<&RoutingFrame::OnUpdatePassedOn>(kPassedOnByView),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
    inline static const CRuntimeClass runtimeClass{"RoutingFrame", &CFrameWnd::runtimeClass,
                                                   &CreateObjectOf<RoutingFrame>};
};

class CommandRoutingTest : public FrameworkTest {
protected:
    void SetUp() override {
        app.AddDocTemplate(new CSingleDocTemplate(1, RUNTIME_CLASS<RoutingDocument>(),
                                                  RUNTIME_CLASS<RoutingFrame>(),
                                                  RUNTIME_CLASS<RoutingView>()));
        app.m_nCmdShow = SW_SHOWNORMAL;
        app.OnFileNew();
        frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        app.log.clear();
    }
    void TearDown() override {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
    }
    // A command as a menu or an accelerator sends it.
    CallLog Run(UINT id) {
        app.log.clear();
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return app.log;
    }

    RoutingApp app;
    CFrameWnd* frame = nullptr;
};

TEST_F(CommandRoutingTest, EachCommandReachesTheOneTargetThatHandlesIt) {
    EXPECT_EQ(Run(kViewOnly), CallLog{"view"});
    EXPECT_EQ(Run(kDocumentOnly), CallLog{"document"});
    EXPECT_EQ(Run(kFrameOnly), CallLog{"frame"});
    EXPECT_EQ(Run(kAppOnly), CallLog{"app"});
    EXPECT_EQ(Run(kNobody), CallLog{});
    EXPECT_EQ(Run(kRangeFirst + 4), CallLog{"frame range 204"});
}

TEST_F(CommandRoutingTest, TheViewComesFirstThenItsDocumentThenTheFrameThenTheApplication) {
    EXPECT_EQ(Run(kEveryone), CallLog{"view"});
    EXPECT_EQ(Run(kDocumentAndFrame), CallLog{"document"});
    EXPECT_EQ(Run(kFrameAndApp), CallLog{"frame"});
}

TEST_F(CommandRoutingTest, ACommandItsUpdateHandlerDisablesIsDropped) {
    // The view's update handler answers first and disables it; the frame's handler never runs.
    EXPECT_EQ(Run(kDisabledByView), CallLog{});
    // An update handler may pass the question on: the frame's answer then counts.
    EXPECT_EQ(Run(kPassedOnByView), (CallLog{"view update", "frame update", "frame"}));
    app.passedOnEnabled = false;
    EXPECT_EQ(Run(kPassedOnByView), (CallLog{"view update", "frame update"}));
}

TEST_F(CommandRoutingTest, AnAcceleratorForADisabledCommandIsSwallowedAndDropped) {
    const ACCEL table[] = {{FVIRTKEY, VK_F5, kFrameOnly}, {FVIRTKEY, VK_F11, kDisabledByView}};
    frame->m_hAccelTable = CreateAcceleratorTableA(table, 2);
    frame->SetForegroundWindow();

    PressKeys({VK_F5});
    PumpThroughApp();
    EXPECT_EQ(app.log, CallLog{"frame"});

    app.log.clear();
    PressKeys({VK_F11});
    PumpThroughApp();
    EXPECT_EQ(app.log, CallLog{});
    DestroyAcceleratorTable(frame->m_hAccelTable);
}

TEST_F(CommandRoutingTest, UpdateRequestsWithoutAHandlerCanDisableCommandsNobodyHandles) {
    CTestCmdUI state;
    state.m_nID = kNobody;
    EXPECT_FALSE(state.DoUpdate(frame, TRUE));
    EXPECT_FALSE(state.m_bEnabled);

    CTestCmdUI handled;
    handled.m_nID = kAppOnly;
    EXPECT_FALSE(handled.DoUpdate(frame, TRUE));
    EXPECT_TRUE(handled.m_bEnabled);

    CTestCmdUI kept;
    kept.m_nID = kNobody;
    kept.DoUpdate(frame, FALSE);
    EXPECT_TRUE(kept.m_bEnabled);
    EXPECT_FALSE(kept.m_bEnableChanged);
}

}  // namespace
}  // namespace zr::test

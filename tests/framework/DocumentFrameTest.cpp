// The single-document arrangement: the template makes the document, the frame (by its runtime
// class) and the view; the frame's first update and show; and the frame's close through its
// document.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdUI.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CSingleDocTemplate.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "support/MessageSequence.h"

namespace zr::test {
namespace {

constexpr UINT kFrameResource = 128;

class DocumentApp : public CWinApp {
public:
    CallLog log;
    bool documentMayClose = true;
    bool viewRefusesCreation = false;
    bool exitEnabled = true;
};

DocumentApp& App() {
    return *static_cast<DocumentApp*>(AfxGetApp());
}

class TestDocument : public CDocument {
public:
    ~TestDocument() override { App().log.push_back("document deleted"); }
    BOOL OnNewDocument() override {
        App().log.push_back("OnNewDocument");
        return CDocument::OnNewDocument();
    }
    BOOL OnOpenDocument(LPCSTR pathName) override {
        App().log.push_back(std::string("OnOpenDocument ") + pathName);
        return CDocument::OnOpenDocument(pathName);
    }
    BOOL CanCloseFrame(CFrameWnd* frame) override {
        App().log.push_back("CanCloseFrame");
        return App().documentMayClose && CDocument::CanCloseFrame(frame);
    }
    inline static const CRuntimeClass runtimeClass{
        "DocumentFrameTestDocument", &CDocument::runtimeClass, &CreateObjectOf<TestDocument>};
};

class TestView : public CView {
public:
    void OnInitialUpdate() override {
        App().log.push_back("OnInitialUpdate");
        CView::OnInitialUpdate();
    }
    void PostNcDestroy() override {
        App().log.push_back("view PostNcDestroy");
        CView::PostNcDestroy();
    }
    inline static const CRuntimeClass runtimeClass{"DocumentFrameTestView", &CView::runtimeClass,
                                                   &CreateObjectOf<TestView>};

protected:
    int OnCreate(CREATESTRUCTA* cs) { return App().viewRefusesCreation ? -1 : CView::OnCreate(cs); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&TestView::OnCreate>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CView::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class TestFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {
        App().log.push_back("frame PostNcDestroy");
        CFrameWnd::PostNcDestroy();
    }
    inline static const CRuntimeClass runtimeClass{
        "DocumentFrameTestFrame", &CFrameWnd::runtimeClass, &CreateObjectOf<TestFrame>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    void OnUpdateExit(CCmdUI* cmdUI) { cmdUI->Enable(App().exitEnabled); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_UPDATE_COMMAND_UI<&TestFrame::OnUpdateExit>(ID_APP_EXIT),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class DocumentFrameTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The frame's resources: menu and accelerators 128 (Alt+F4 is Exit, F5 Refresh).
        app.AddDocTemplate(new CSingleDocTemplate(kFrameResource, RUNTIME_CLASS<TestDocument>(),
                                                  CRuntimeClass::FromName("DocumentFrameTestFrame"),
                                                  RUNTIME_CLASS<TestView>()));
    }
    void TearDown() override {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
        MSG msg{};
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    CFrameWnd* Frame() const { return static_cast<CFrameWnd*>(app.m_pMainWnd); }

    DocumentApp app;
};

TEST_F(DocumentFrameTest, OpeningTheCommandLinesFileMakesDocumentFrameAndView) {
    app.m_strCmdLine = "arsb:url=aHR0cDovL2V4YW0uZXhhbXBsZS8";
    app.m_nCmdShow = SW_SHOWMAXIMIZED;
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    ASSERT_TRUE(app.ProcessShellCommand(info));

    // The document opened without reading anything; the view got its first update.
    EXPECT_EQ(app.log,
              (CallLog{"OnOpenDocument arsb:url=aHR0cDovL2V4YW0uZXhhbXBsZS8", "OnInitialUpdate"}));
    CFrameWnd* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetRuntimeClass(), RUNTIME_CLASS<TestFrame>());
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    CDocument* document = frame->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(view->GetDocument(), document);
    EXPECT_EQ(document->GetPathName(), "arsb:url=aHR0cDovL2V4YW0uZXhhbXBsZS8");
    // The first frame shows as the program was started, once.
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(app.m_nCmdShow, -1);
}

TEST_F(DocumentFrameTest, WithoutAFileANewDocumentStarts) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.log, (CallLog{"OnNewDocument", "OnInitialUpdate"}));
    EXPECT_NE(app.m_pMainWnd, nullptr);
}

TEST_F(DocumentFrameTest, AFrameThatCannotMakeItsViewLeavesNothingBehind) {
    app.viewRefusesCreation = true;
    CCommandLineInfo info;
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.log, (CallLog{"view PostNcDestroy", "frame PostNcDestroy", "document deleted"}));
}

// WM_CLOSE to the main frame: the application is hidden, then its document closes, which
// destroys the frame.
constexpr ExpectedMessage kCloseMainFrame[] = {
    {WM_CLOSE, sent},
    {WM_SHOWWINDOW, sent | wparam, FALSE},
    {WM_WINDOWPOSCHANGING, sent},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_NCACTIVATE, sent | wparam | optional, FALSE},
    {WM_ACTIVATE, sent | wparam | optional, WA_INACTIVE},
    {WM_ACTIVATEAPP, sent | wparam | optional, FALSE},
    {WM_KILLFOCUS, sent | optional},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
};

TEST_F(DocumentFrameTest, ClosingTheMainFrameClosesItsDocumentAndEndsTheLoop) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    const HWND frame = app.m_pMainWnd->m_hWnd;
    app.log.clear();
    Watch(frame);
    ClearRecording();
    SendMessageA(frame, WM_CLOSE, 0, 0);
    expect_sequence(kCloseMainFrame, "WM_CLOSE (main frame)");
    EXPECT_EQ(app.log, (CallLog{"CanCloseFrame", "view PostNcDestroy", "frame PostNcDestroy",
                                "document deleted"}));
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg{};
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DocumentFrameTest, ADocumentThatRefusesKeepsTheFrameOpenAndVisible) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    app.documentMayClose = false;
    app.log.clear();
    app.m_pMainWnd->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.log, CallLog{"CanCloseFrame"});
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
    app.documentMayClose = true;
}

TEST_F(DocumentFrameTest, TheExitCommandClosesTheMainFrame) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    app.log.clear();
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.log.front(), "CanCloseFrame");
    EXPECT_EQ(app.log.back(), "document deleted");
}

TEST_F(DocumentFrameTest, AltF4ClosesTheMainFrameOnlyWhileExitIsEnabled) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    ASSERT_NE(Frame()->GetDefaultAccelerator(), nullptr);
    app.exitEnabled = false;
    app.log.clear();
    // Alt is held while F4 is pressed and its messages are handled.
    KeyDown(VK_MENU);
    PressKeys({VK_F4});
    PumpThroughApp();
    KeyUp(VK_MENU);
    PumpThroughApp();
    // The accelerator took the keys, and the disabled command was dropped.
    EXPECT_TRUE(app.log.empty());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());

    app.exitEnabled = true;
    KeyDown(VK_MENU);
    PressKeys({VK_F4});
    PumpThroughApp();
    KeyUp(VK_MENU);
    PumpThroughApp();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.log.back(), "document deleted");
}

TEST_F(DocumentFrameTest, StatusTextIsKeptWithoutAStatusBar) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    CFrameWnd* frame = Frame();
    frame->SetMessageText("Done");
    EXPECT_EQ(frame->GetMessageText(), "Done");
    // A command's text is the first line of its string (the second is its tooltip).
    frame->SetMessageText(32767u);
    EXPECT_EQ(frame->GetMessageText(), "Navigate to the previous page");
}

TEST_F(DocumentFrameTest, ModalStateDisablesTheFrameAndWhatItOwnsUntilTheLastEnd) {
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    CFrameWnd* frame = Frame();
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               frame->m_hWnd, nullptr));
    CWnd unrelated;
    ASSERT_TRUE(unrelated.CreateEx(0, nullptr, "unrelated", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                   nullptr, nullptr));
    frame->BeginModalState();
    frame->BeginModalState();
    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_FALSE(owned.IsWindowEnabled());
    EXPECT_TRUE(unrelated.IsWindowEnabled());
    frame->EndModalState();
    EXPECT_FALSE(frame->IsWindowEnabled());
    frame->EndModalState();
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(owned.IsWindowEnabled());
    owned.DestroyWindow();
    unrelated.DestroyWindow();
}

}  // namespace
}  // namespace zr::test

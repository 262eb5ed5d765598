// The application: its start (AfxWinMain), its message loop with idle processing and
// pre-translation, its end with the exit code, and its message boxes.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/AfxMessageBox.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"

namespace zr::test {
namespace {

using ApplicationTest = FrameworkTest;

// A window that ends itself when its timer fires.
class ClosingWnd : public CWnd {
public:
    CallLog* log = nullptr;

protected:
    void OnTimer(UINT_PTR id) {
        log->push_back("timer " + std::to_string(id));
        KillTimer(id);
        DestroyWindow();
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_TIMER<&ClosingWnd::OnTimer>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class LoggingApp : public CWinApp {
public:
    explicit LoggingApp(bool initialise = true, bool startApplication = true)
        : m_initialise(initialise), m_startApplication(startApplication) {}

    BOOL InitApplication() override {
        log.push_back("InitApplication");
        return m_startApplication;
    }
    BOOL InitInstance() override {
        log.push_back("InitInstance " + m_strCmdLine + " " + std::to_string(m_nCmdShow));
        main.log = &log;
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                      nullptr);
        m_pMainWnd = &main;
        main.SetTimer(1, 500);
        return m_initialise;
    }
    BOOL OnIdle(LONG count) override {
        log.push_back("idle " + std::to_string(count));
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override {
        log.push_back("ExitInstance");
        return CWinApp::ExitInstance() + exitCodeOffset;
    }

    CallLog log;
    ClosingWnd main;
    int exitCodeOffset = 0;

private:
    bool m_initialise;
    bool m_startApplication;
};

TEST_F(ApplicationTest, TheApplicationIsCurrentForItsLifetime) {
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp app("Named");
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxGetAppName(), "Named");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(ApplicationTest, TheLoopIdlesWhenTheQueueEmptiesAndEndsWithTheMainWindow) {
    LoggingApp app;
    app.exitCodeOffset = 40;
    EXPECT_EQ(AfxWinMain(app, "arsb:about", SW_SHOWMAXIMIZED), 40);
    // Idle work runs to its end before the thread waits; the timer then destroys the main
    // window, which posts WM_QUIT with code 0, and ExitInstance gives the exit code.
    ASSERT_GE(app.log.size(), 6u);
    EXPECT_EQ(app.log[0], "InitApplication");
    EXPECT_EQ(app.log[1], "InitInstance arsb:about 3");
    EXPECT_EQ(app.log[2], "idle 0");
    EXPECT_EQ(app.log[3], "idle 1");
    EXPECT_EQ(app.log[4], "timer 1");
    EXPECT_EQ(app.log.back(), "ExitInstance");
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(desktop().Failures().empty());
}

TEST_F(ApplicationTest, AFailedStartDestroysTheMainWindowAndStillExits) {
    LoggingApp app(/*initialise=*/false);
    EXPECT_EQ(AfxWinMain(app, "", SW_SHOWNORMAL), 0);
    EXPECT_EQ(app.log, (CallLog{"InitApplication", "InitInstance  1", "ExitInstance"}));
    EXPECT_EQ(app.main.m_hWnd, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);

    LoggingApp refused(/*initialise=*/true, /*startApplication=*/false);
    EXPECT_EQ(AfxWinMain(refused, "", SW_SHOWNORMAL), -1);
    EXPECT_EQ(refused.log, CallLog{"InitApplication"});
}

TEST_F(ApplicationTest, TheQuitMessagesCodeIsTheExitCode) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    PostQuitMessage(7);
    EXPECT_EQ(app.Run(), 7);
    main.DestroyWindow();
    MSG msg{};
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

// A window that answers PreTranslateMessage for one message and writes down what it is offered.
class FilterWnd : public CWnd {
public:
    FilterWnd(CallLog& log, std::string name, UINT eats = 0)
        : m_log(log), m_name(std::move(name)), m_eats(eats) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        m_log.push_back(m_name);
        return msg->message == m_eats ? TRUE : FALSE;
    }

private:
    CallLog& m_log;
    std::string m_name;
    UINT m_eats;
};

TEST_F(ApplicationTest, PreTranslationWalksUpToTheMainWindowThenOffersOthersToIt) {
    CWinApp app;
    CallLog log;
    FilterWnd main(log, "main");
    FilterWnd child(log, "child");
    FilterWnd grandchild(log, "grandchild", WM_KEYUP);
    FilterWnd other(log, "other");
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, "c", 0, RECT{0, 0, 50, 50}, &main, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, "g", 0, RECT{0, 0, 10, 10}, &child, 2));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;

    MSG keyDown{grandchild.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&keyDown));
    EXPECT_EQ(log, (CallLog{"grandchild", "child", "main"}));

    log.clear();
    MSG keyUp{grandchild.m_hWnd, WM_KEYUP, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(app.PreTranslateMessage(&keyUp));
    EXPECT_EQ(log, CallLog{"grandchild"});

    // Another top-level window: its own chain, then the main window's last word.
    log.clear();
    MSG elsewhere{other.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&elsewhere));
    EXPECT_EQ(log, (CallLog{"other", "main"}));

    other.DestroyWindow();
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(ApplicationTest, MessageBoxesBelongToTheMainWindowAndCarryTheApplicationsTitle) {
    CWinApp app;  // no name of its own: the string table's title
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr));
    app.m_pMainWnd = &main;
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, RECT{0, 0, 10, 10}, &main, 1));
    child.SetFocus();

    ExpectBox("Continue?", 'N');
    EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Ardentis Zeruru");
    EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONEXCLAMATION);
    // The owner was disabled while the box was up and is enabled again.
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_TRUE(desktop().Failures().empty());
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
}  // namespace zr::test

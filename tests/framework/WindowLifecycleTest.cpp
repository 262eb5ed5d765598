// Window objects and their windows: attached from the first message, forgotten after the last,
// subclassing of windows made elsewhere, the handle map, and failures during creation.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CButton.h"
#include "framework/CException.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "support/MessageSequence.h"

namespace zr::test {
namespace {

using WindowLifecycleTest = FrameworkTest;

// A window object that writes down each message its map is offered and its own end.
class RecordingWnd : public CWnd {
public:
    explicit RecordingWnd(CallLog& log, const char* name = "wnd") : m_log(log), m_name(name) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { m_log.push_back(m_name + " PostNcDestroy"); }

    std::vector<UINT> seen;

private:
    CallLog& m_log;
    std::string m_name;
};

// CreateEx of an overlapped window of the library's class, not visible.
constexpr ExpectedMessage kCreateOverlapped[] = {
    {WM_GETMINMAXINFO, sent},
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, 0},
    {WM_CREATE, sent},
};

// DestroyWindow of a hidden parent with a child: WM_DESTROY parent first, WM_NCDESTROY child
// first.
constexpr ExpectedMessage kDestroyParentAndChild[] = {
    {WM_DESTROY, sent | parent},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
    {WM_NCDESTROY, sent | parent},
};

TEST_F(WindowLifecycleTest, TheObjectSeesItsWindowFromTheFirstMessageToTheLast) {
    CallLog log;
    RecordingWnd parentWnd(log, "parent");
    RecordingWnd childWnd(log, "child");
    WatchNewWindows();
    ASSERT_TRUE(parentWnd.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                   nullptr, nullptr));
    expect_sequence(kCreateOverlapped, "CreateEx (overlapped)");
    // Every message the window received went through the object's map, WM_GETMINMAXINFO and
    // WM_NCCREATE included.
    EXPECT_EQ(parentWnd.seen,
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    EXPECT_EQ(CWnd::FromHandlePermanent(parentWnd.m_hWnd), &parentWnd);

    ASSERT_TRUE(childWnd.Create(nullptr, "child", WS_VISIBLE, RECT{0, 0, 50, 20}, &parentWnd, 7));
    EXPECT_EQ(childWnd.seen.front(), WM_NCCREATE);
    EXPECT_EQ(childWnd.GetParent(), &parentWnd);
    EXPECT_EQ(childWnd.GetDlgCtrlID(), 7);

    const HWND parentHwnd = parentWnd.m_hWnd;
    const HWND childHwnd = childWnd.m_hWnd;
    Watch(parentHwnd, sim::WatchRole::Parent);
    Watch(childHwnd);
    ClearRecording();
    EXPECT_TRUE(parentWnd.DestroyWindow());
    expect_sequence(kDestroyParentAndChild, "DestroyWindow (parent with a child)");
    EXPECT_EQ(log, (CallLog{"child PostNcDestroy", "parent PostNcDestroy"}));
    EXPECT_EQ(parentWnd.m_hWnd, nullptr);
    EXPECT_EQ(childWnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(parentHwnd), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(childHwnd), nullptr);
}

TEST_F(WindowLifecycleTest, AnObjectThatGoesFirstTakesItsWindowWithIt) {
    CallLog log;
    HWND hwnd = nullptr;
    {
        RecordingWnd wnd(log);
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, "short-lived", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        hwnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

// WM_CREATE answers -1: the creation fails.
class RefusingWnd : public RecordingWnd {
public:
    using RecordingWnd::RecordingWnd;

protected:
    int OnCreate(CREATESTRUCTA* /*cs*/) { return -1; }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&RefusingWnd::OnCreate>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

// PreCreateWindow refuses: no window is made.
class UnwillingWnd : public RecordingWnd {
public:
    using RecordingWnd::RecordingWnd;
    BOOL PreCreateWindow(CREATESTRUCTA& /*cs*/) override { return FALSE; }
};

TEST_F(WindowLifecycleTest, AFailedCreationCleansUpExactlyOnce) {
    CallLog log;
    RefusingWnd refusing(log, "refusing");
    EXPECT_FALSE(refusing.CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(refusing.m_hWnd, nullptr);
    // The window existed: it got its destruction messages, and PostNcDestroy ran once.
    EXPECT_EQ(refusing.seen.back(), WM_NCDESTROY);

    UnwillingWnd unwilling(log, "unwilling");
    EXPECT_FALSE(unwilling.CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_TRUE(unwilling.seen.empty());
    EXPECT_EQ(log, (CallLog{"refusing PostNcDestroy", "unwilling PostNcDestroy"}));
}

TEST_F(WindowLifecycleTest, ASubclassedControlSeesItsMessagesFirstAndKeepsItsBehaviour) {
    CallLog log;
    RecordingWnd parentWnd(log, "parent");
    ASSERT_TRUE(parentWnd.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr));
    const HWND button =
        CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, parentWnd.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(42)), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    RecordingWnd buttonWnd(log, "button");
    ASSERT_TRUE(buttonWnd.SubclassDlgItem(42, &parentWnd));
    EXPECT_EQ(buttonWnd.m_hWnd, button);
    EXPECT_EQ(CWnd::FromHandle(button), &buttonWnd);

    parentWnd.seen.clear();
    buttonWnd.SendMessage(BM_CLICK);
    // The object saw the click first; the button's own procedure still notified the parent.
    EXPECT_EQ(buttonWnd.seen, std::vector<UINT>{BM_CLICK});
    EXPECT_EQ(parentWnd.seen, std::vector<UINT>{WM_COMMAND});

    // Given back, the button no longer passes through the object.
    EXPECT_EQ(buttonWnd.UnsubclassWindow(), button);
    buttonWnd.seen.clear();
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(buttonWnd.seen.empty());
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);

    // Subclassed again and destroyed with its parent, the object lets go of it.
    ASSERT_TRUE(buttonWnd.SubclassWindow(button));
    parentWnd.DestroyWindow();
    EXPECT_EQ(buttonWnd.m_hWnd, nullptr);
    EXPECT_EQ(log, (CallLog{"button PostNcDestroy", "parent PostNcDestroy"}));
}

TEST_F(WindowLifecycleTest, WindowsWithoutObjectsGetTemporaryOnesUntilIdle) {
    const HWND foreign = CreatePopup("plain");
    CWnd* first = CWnd::FromHandle(foreign);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), first);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(AfxGetThreadState().m_handleMap.TemporaryCount(), 1u);

    // Attaching makes the window the object's own; the temporary one is gone.
    CWnd owned;
    ASSERT_TRUE(owned.Attach(foreign));
    EXPECT_EQ(AfxGetThreadState().m_handleMap.TemporaryCount(), 0u);
    EXPECT_EQ(CWnd::FromHandle(foreign), &owned);
    EXPECT_FALSE(CWnd().Attach(foreign));  // a window has one object
    EXPECT_EQ(owned.Detach(), foreign);

    CWnd::FromHandle(foreign);
    CWnd::DeleteTempMap();
    EXPECT_EQ(AfxGetThreadState().m_handleMap.TemporaryCount(), 0u);
    // The temporary object did not take the window with it.
    EXPECT_TRUE(IsWindow(foreign));
    DestroyWindow(foreign);
}

class DrawnButton : public CButton {
public:
    void DrawItem(DRAWITEMSTRUCT* item) override { drawn = item; }
    DRAWITEMSTRUCT* drawn = nullptr;
};

TEST_F(WindowLifecycleTest, AnOwnerDrawnButtonDrawsItselfFromItsParentsMessage) {
    CallLog log;
    RecordingWnd parentWnd(log, "parent");
    ASSERT_TRUE(parentWnd.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr));
    DrawnButton button;
    ASSERT_TRUE(
        button.Create("tab", WS_CHILD | BS_OWNERDRAW, RECT{10, 10, 20, 20}, &parentWnd, 1200));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 1200;
    item.hwndItem = button.m_hWnd;
    EXPECT_EQ(parentWnd.SendMessage(WM_DRAWITEM, 1200, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(button.drawn, &item);
    parentWnd.DestroyWindow();
}

// A handler that fails with a class-library exception.
class ThrowingWnd : public CWnd {
public:
    bool failCreate = false;

protected:
    int OnCreate(CREATESTRUCTA* cs) {
        if (failCreate) {
            AfxThrowResourceException();
        }
        return CWnd::OnCreate(cs);
    }
    void OnTimer(UINT_PTR /*id*/) { AfxThrowInvalidArgException(); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&ThrowingWnd::OnCreate>(),
        ON_WM_TIMER<&ThrowingWnd::OnTimer>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

// An application that writes down the exceptions that reach its hook.
class HookedApp : public CWinApp {
public:
    LRESULT ProcessWndProcException(CException& exception, const MSG* msg) override {
        caught.emplace_back(exception.GetRuntimeClass()->m_lpszClassName, msg->message);
        return CWinApp::ProcessWndProcException(exception, msg);
    }
    std::vector<std::pair<std::string, UINT>> caught;
};

TEST_F(WindowLifecycleTest, AnExceptionFromAHandlerStopsAtTheWindowProcedure) {
    HookedApp app;
    ThrowingWnd failing;
    failing.failCreate = true;
    // In WM_CREATE it fails the creation, silently.
    EXPECT_FALSE(failing.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));

    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Elsewhere it is reported in a box and the message gets its default answer.
    ExpectBox("Encountered an improper argument.");
    EXPECT_EQ(wnd.SendMessage(WM_TIMER, 1), 0);
    EXPECT_EQ(app.caught,
              (std::vector<std::pair<std::string, UINT>>{{"CResourceException", WM_CREATE},
                                                         {"CInvalidArgException", WM_TIMER}}));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(desktop().Failures().empty());
    wnd.DestroyWindow();
}

TEST_F(WindowLifecycleTest, TheMainWindowsEndPostsTheQuitMessage) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = &main;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    other.DestroyWindow();
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    main.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

}  // namespace
}  // namespace zr::test

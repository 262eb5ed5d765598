// Message maps: the cracked arguments each handler gets, the order in which a class's map and
// its base maps are searched, and default processing for what no entry takes.
#include <gtest/gtest.h>

#include <string>

#include "FrameworkTest.h"
#include "framework/CWnd.h"

namespace zr::test {
namespace {

using MessageMapTest = FrameworkTest;

class BaseWnd : public CWnd {
public:
    CallLog log;

protected:
    void OnClose() { log.push_back("base OnClose"); }
    void OnPaint() {
        log.push_back("base OnPaint");
        Default();
    }
    LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) {
        log.push_back("base app " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 11;
    }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CLOSE<&BaseWnd::OnClose>(),
        ON_WM_PAINT<&BaseWnd::OnPaint>(),
        ON_MESSAGE<&BaseWnd::OnAppMessage>(WM_APP),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class CrackedWnd : public BaseWnd {
protected:
    void OnSize(UINT type, int cx, int cy) {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                      std::to_string(cy));
    }
    void OnMove(int x, int y) {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnLButtonDown(UINT flags, POINT point) {
        log.push_back("lbutton " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                      std::to_string(point.y));
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) {
        log.push_back("key " + std::to_string(key) + " x" + std::to_string(repeat) + " " +
                      std::to_string(flags));
    }
    void OnContextMenu(HWND window, POINT point) {
        log.push_back(std::string("menu ") + (window == m_hWnd ? "self" : "other") + " " +
                      std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
    void OnSetFocus(CWnd* previous) {
        log.push_back(std::string("focus from ") + (previous == nullptr ? "none" : "a window"));
    }
    // Overrides the base's entry: the derived map is searched first.
    void OnClose() { log.push_back("derived OnClose"); }
    void OnCloseAgain() { log.push_back("second OnClose"); }
    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_SIZE<&CrackedWnd::OnSize>(),
        ON_WM_MOVE<&CrackedWnd::OnMove>(),
        ON_WM_LBUTTONDOWN<&CrackedWnd::OnLButtonDown>(),
        ON_WM_KEYDOWN<&CrackedWnd::OnKeyDown>(),
        ON_WM_CONTEXTMENU<&CrackedWnd::OnContextMenu>(),
        ON_WM_TIMER<&CrackedWnd::OnTimer>(),
        ON_WM_SETFOCUS<&CrackedWnd::OnSetFocus>(),
        ON_WM_CLOSE<&CrackedWnd::OnClose>(),
        // A second entry for the same message is never reached: the first match wins.
        ON_WM_CLOSE<&CrackedWnd::OnCloseAgain>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&BaseWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }
};

class MessageMapWindowTest : public MessageMapTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cracked", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr));
        wnd.UpdateWindow();
        wnd.log.clear();
    }
    void TearDown() override { wnd.DestroyWindow(); }
    CrackedWnd wnd;
};

TEST_F(MessageMapWindowTest, HandlersGetTheirArgumentsDecoded) {
    wnd.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1040));
    // Positions are signed: a window left of or above the primary screen has negative ones.
    wnd.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-1900), static_cast<WORD>(-20)));
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(static_cast<WORD>(-3), static_cast<WORD>(40)));
    wnd.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(2, 0x3F));
    wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd.m_hWnd),
                    MAKELPARAM(0xFFFF, 0xFFFF));
    wnd.SendMessage(WM_TIMER, 1);
    wnd.SendMessage(WM_SETFOCUS, 0);
    EXPECT_EQ(wnd.log, (CallLog{"size 2 1920x1040", "move -1900,-20", "lbutton 1 -3,40",
                                "key 116 x2 63", "menu self -1,-1", "timer 1", "focus from none"}));
}

TEST_F(MessageMapWindowTest, TheClassMapComesBeforeItsBaseAndTheFirstEntryWins) {
    wnd.SendMessage(WM_CLOSE);
    EXPECT_EQ(wnd.log, CallLog{"derived OnClose"});
    // Not in the derived map: the base map's handler answers.
    EXPECT_EQ(wnd.SendMessage(WM_APP, 3, -4), 11);
    EXPECT_EQ(wnd.log.back(), "base app 3 -4");
    // The handler did not close the window; no entry at all: default processing.
    EXPECT_TRUE(IsWindow(wnd.m_hWnd));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 1), 0);
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("renamed"));
    EXPECT_EQ(wnd.GetWindowText(), "renamed");
}

TEST_F(MessageMapWindowTest, DefaultProcessingFromAHandlerSeesTheSameMessage) {
    // The base's OnPaint hands WM_PAINT on with Default(): the window is then validated, so
    // no further WM_PAINT is generated.
    wnd.Invalidate();
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, wnd.m_hWnd, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_EQ(wnd.log, CallLog{"base OnPaint"});
    EXPECT_FALSE(PeekMessageA(&msg, wnd.m_hWnd, WM_PAINT, WM_PAINT, PM_REMOVE));
}

}  // namespace
}  // namespace zr::test

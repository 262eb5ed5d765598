// The frame window and its tab in a running session: where both sit for each edge (also past the
// main view when the frame is larger), how the tab draws its caption, the caption's close that
// only tucks the frame away, the tab's click, the page's four frame methods and the page's close
// that takes frame and tab.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "common/ProcessWide.h"
#include "bridge/FrameButton.h"
#include "bridge/FrameDialog.h"
#include "bridge/ScriptBridge.h"
#include "bridge/SessionFixture.h"
#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/sim/HttpMessage.h"
#include "platform/Text.h"
#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/WorldTransform.h"

namespace zr::test {
namespace {

using ::testing::Contains;

constexpr const char* kReference = "https://reference.example/formulae.htm";

// The default bold font: 7-pixel characters on 14-pixel lines, so "Notes" measures 35 x 14 and
// the pad is 7: the tab is 49 pixels along its edge and 21 across it.
constexpr LONG kTabAlong = 35 + 2 * 7;
constexpr LONG kTabAcross = 14 + 7;

void ExpectRect(const RECT& actual, const RECT& expected, const std::string& context) {
    EXPECT_EQ(actual.left, expected.left) << context;
    EXPECT_EQ(actual.top, expected.top) << context;
    EXPECT_EQ(actual.right, expected.right) << context;
    EXPECT_EQ(actual.bottom, expected.bottom) << context;
}

class FrameWindowTest : public SessionFixture {
protected:
    void SetUp() override {
        Serve(kReference, "<html><head><title>Formulae</title></head><body>e=mc2</body></html>");
        Begin();
        // The main view's HTML control covers the whole 1920 x 1080 screen.
        RECT area{};
        GetClientRect(app.mainView->BrowserControlWindow(), &area);
        POINT corner{0, 0};
        ClientToScreen(app.mainView->BrowserControlWindow(), &corner);
        ASSERT_EQ(area.right, 1920);
        ASSERT_EQ(area.bottom, 1080);
        ASSERT_EQ(corner.x, 0);
        ASSERT_EQ(corner.y, 0);
    }

    CFrameDialog* Frame() { return ProcessWide().secondaryWindows.frame; }
    HWND Tab() {
        return Frame() != nullptr && Frame()->tab() != nullptr ? Frame()->tab()->m_hWnd : nullptr;
    }
    CFrameDialog& Open(const std::string& options) {
        EXPECT_TRUE(external().SB_OpenFrame(options));
        Run();
        EXPECT_NE(Frame(), nullptr) << options;
        return *Frame();
    }
    void CloseByPage() {
        EXPECT_TRUE(external().SB_CloseFrame());
        Run();
    }
    void ExpectTabDrawing(const std::string& position, UINT sides, double angle) {
        RECT tab{};
        GetClientRect(Tab(), &tab);
        sim::BatonGuard guard(desktop().baton());
        const auto edges = desktop().drawings().OfKind<sim::EdgeDrawing>(Tab());
        const auto texts = desktop().drawings().OfKind<sim::TextDrawing>(Tab());
        ASSERT_EQ(edges.size(), 1u) << position;
        ASSERT_EQ(texts.size(), 1u) << position;
        EXPECT_EQ(edges[0]->edge, static_cast<UINT>(EDGE_RAISED)) << position;
        EXPECT_EQ(edges[0]->sides, sides) << position;
        ExpectRect(edges[0]->rect, tab, position);

        const sim::TextDrawing& text = *texts[0];
        EXPECT_EQ(text.text, "Notes") << position;
        EXPECT_EQ(text.colour, 0u) << position;
        EXPECT_EQ(text.font.lfWeight, FW_BOLD) << position;
        EXPECT_EQ(text.format, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
        const sim::Drawing& drawing = desktop().drawings().Of(Tab()).back();
        EXPECT_EQ(drawing.graphicsMode, GM_ADVANCED);
        EXPECT_NEAR(std::atan2(drawing.transform.eM12, drawing.transform.eM11), angle, 1e-6)
            << position;
        // The caption lies whole inside the tab, along it: upright on the sides.
        ASSERT_EQ(text.lines.size(), 1u);
        EXPECT_EQ(text.lines[0].visibility, sim::LineVisibility::Whole) << position;
        const RECT shown = sim::DeviceBounds(drawing.transform, text.lines[0].bounds);
        EXPECT_GE(shown.left, tab.left) << position;
        EXPECT_GE(shown.top, tab.top) << position;
        EXPECT_LE(shown.right, tab.right) << position;
        EXPECT_LE(shown.bottom, tab.bottom) << position;
        const bool sideways = angle != 0.0;
        EXPECT_EQ(shown.bottom - shown.top, sideways ? 35 : 14) << position;
        EXPECT_EQ(shown.right - shown.left, sideways ? 14 : 35) << position;
    }
    // The tab's rectangle on the main view, which it is placed on (its client area starts a
    // border in from the HTML control's).
    RECT TabOnView() {
        const RECT screen = WindowRect(Tab());
        POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
        for (POINT& corner : corners) {
            ScreenToClient(app.mainView->m_hWnd, &corner);
        }
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    static RECT Rect(LONG left, LONG top, LONG width, LONG height) {
        return {left, top, left + width, top + height};
    }
};

TEST_F(FrameWindowTest, FrameAndTabSitCentredAgainstTheirEdge) {
    struct Case {
        const char* position;
        RECT frame;
        RECT tab;
    };
    const Case cases[] = {
        {"top", Rect(660, 0, 600, 400), Rect((1920 - kTabAlong) / 2, 0, kTabAlong, kTabAcross)},
        {"right", Rect(1320, 340, 600, 400),
         Rect(1920 - kTabAcross, (1080 - kTabAlong) / 2, kTabAcross, kTabAlong)},
        {"bottom", Rect(660, 680, 600, 400),
         Rect((1920 - kTabAlong) / 2, 1080 - kTabAcross, kTabAlong, kTabAcross)},
        {"left", Rect(0, 340, 600, 400), Rect(0, (1080 - kTabAlong) / 2, kTabAcross, kTabAlong)},
    };
    for (const Case& c : cases) {
        CFrameDialog& frame = Open(std::string("width=600 height=400 title=Notes position=") +
                                   c.position + " href=" + kReference);
        ExpectRect(WindowRect(frame.m_hWnd), c.frame, c.position);
        ExpectRect(frame.placement(), c.frame, c.position);
        ExpectRect(TabOnView(), c.tab, c.position);
        // Both visible; the tab is the main view's child 1200, above the HTML control.
        EXPECT_TRUE(IsWindowVisible(frame.m_hWnd)) << c.position;
        EXPECT_TRUE(IsWindowVisible(Tab())) << c.position;
        EXPECT_EQ(GetParent(Tab()), app.mainView->m_hWnd);
        EXPECT_EQ(GetDlgCtrlID(Tab()), 1200);
        EXPECT_EQ(GetWindow(app.mainView->m_hWnd, GW_CHILD), Tab());
        CloseByPage();
    }
}

TEST_F(FrameWindowTest, AFrameLargerThanTheMainViewReachesPastItsEdges) {
    CFrameDialog& right = Open("width=2000 height=1200 position=right");
    ExpectRect(WindowRect(right.m_hWnd), Rect(-80, -60, 2000, 1200), "right");
    CloseByPage();
    CFrameDialog& top = Open("width=2000 height=1200");
    ExpectRect(WindowRect(top.m_hWnd), Rect(-40, 0, 2000, 1200), "top");
}

TEST_F(FrameWindowTest, TheFrameShowsItsTitleAndItsPageWithoutTheExamHeaders) {
    CFrameDialog& frame = Open(std::string("title='Formulae, part 1' href='") + kReference + "'");
    char caption[64] = {};
    GetWindowTextA(frame.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Formulae  part 1");
    // A captioned window without a sizing border; the HTML control fills its client area.
    const DWORD style = Style(frame.m_hWnd);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & WS_THICKFRAME, 0u);
    RECT client{};
    GetClientRect(frame.m_hWnd, &client);
    const RECT control = WindowRect(frame.browser().m_hWnd);
    EXPECT_EQ(control.right - control.left, client.right);
    EXPECT_EQ(control.bottom - control.top, client.bottom);
    const auto document = DocumentOf(frame.browser());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(WideToAnsi(document->title()), "Formulae");
    ASSERT_EQ(RequestsTo(kReference).size(), 1u);
    for (const engine::sim::HttpHeader& header : RequestsTo(kReference).front()->headers) {
        EXPECT_NE(header.name, "ASB-SecurityCode");
        EXPECT_EQ(header.value.find("Ardentis Zeruru"), std::string::npos) << header.name;
    }
    EXPECT_THAT(
        LastRunLines(),
        Contains(std::string("Opening frame title='Formulae, part 1' href='") + kReference + "'"));
}

TEST_F(FrameWindowTest, AnEmptyAddressStillOpensTheFrame) {
    CFrameDialog& frame = Open("position=bottom");
    EXPECT_TRUE(IsWindowVisible(frame.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(Tab()));
    EXPECT_EQ(Boxes().size(), 1u);  // the start-up warning only
}

TEST_F(FrameWindowTest, TheTabDrawsThreeRaisedEdgesAndItsCaptionTurnedToItsEdge) {
    struct Case {
        const char* position;
        UINT sides;
        double angle;
    };
    const Case cases[] = {
        {"top", BF_LEFT | BF_RIGHT | BF_BOTTOM, 0.0},
        {"right", BF_LEFT | BF_TOP | BF_BOTTOM, 1.570795},
        {"bottom", BF_LEFT | BF_TOP | BF_RIGHT, 0.0},
        {"left", BF_TOP | BF_RIGHT | BF_BOTTOM, -1.570795},
    };
    for (const Case& c : cases) {
        Open(std::string("title=Notes position=") + c.position);
        ExpectTabDrawing(c.position, c.sides, c.angle);
        CloseByPage();
    }
}

TEST_F(FrameWindowTest, TheCaptionsCloseTucksTheFrameAwayAndTheTabBringsItBack) {
    CFrameDialog& frame = Open("title=Notes position=right");
    const HWND window = frame.m_hWnd;
    ClickCloseButton(window);
    Run();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowVisible(Tab()));
    EXPECT_EQ(Frame(), &frame);

    const RECT tab = WindowRect(Tab());
    ClickAt({(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    Run();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowVisible(Tab()));
}

TEST_F(FrameWindowTest, ThePagesShowHideAndSecondOpenActOnTheOneFrame) {
    EXPECT_FALSE(external().SB_ShowFrame());
    EXPECT_FALSE(external().SB_HideFrame());
    EXPECT_FALSE(external().SB_CloseFrame());
    CFrameDialog& frame = Open("width=600 height=400 position=left");
    const RECT placed = WindowRect(frame.m_hWnd);

    EXPECT_TRUE(external().SB_HideFrame());
    EXPECT_FALSE(IsWindowVisible(frame.m_hWnd));
    EXPECT_TRUE(IsWindowVisible(Tab()));
    EXPECT_TRUE(external().SB_ShowFrame());
    EXPECT_TRUE(IsWindowVisible(frame.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(Tab()));

    // Opening again, with other options, only shows the frame there is.
    external().SB_HideFrame();
    EXPECT_TRUE(external().SB_OpenFrame("width=100 height=100 position=top title=Other"));
    Run();
    EXPECT_EQ(Frame(), &frame);
    EXPECT_TRUE(IsWindowVisible(frame.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(Tab()));
    ExpectRect(WindowRect(frame.m_hWnd), placed, "second open");
}

TEST_F(FrameWindowTest, ThePagesCloseEmptiesTheSlotAtOnceAndTakesFrameAndTabWithTheMessage) {
    CFrameDialog& frame = Open("width=600 height=400 position=left title=Notes");
    const HWND window = frame.m_hWnd;
    const HWND tab = Tab();

    EXPECT_TRUE(external().SB_CloseFrame());
    EXPECT_EQ(Frame(), nullptr);
    for (const bool answer :
         {external().SB_ShowFrame(), external().SB_HideFrame(), external().SB_CloseFrame()}) {
        EXPECT_FALSE(answer);
    }
    EXPECT_TRUE(IsWindow(window));  // until the posted WM_CLOSE arrives
    Run();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(tab));

    // A new frame is placed afresh from its own options.
    CFrameDialog& again = Open("width=300 height=200 position=top title=Again");
    ExpectRect(WindowRect(again.m_hWnd), Rect(810, 0, 300, 200), "again");
}

}  // namespace
}  // namespace zr::test

// Text written sideways through the world transform, as the frame's tab draws its caption:
// DPtoLP turns the button's corners into logical ones, the text lands inside the button.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRenderer.h"
#include "platform/sim/Drawings.h"
#include "support/DesktopTest.h"
#include "support/PictureDump.h"

namespace zr::test {
namespace {

constexpr double kQuarterTurn = 1.570795;
constexpr RECT kButton{0, 0, 20, 60};  // an upright tab

XFORM Turn(double angle) {
    const auto cosine = static_cast<float>(std::cos(angle));
    const auto sine = static_cast<float>(std::sin(angle));
    return {cosine, sine, -sine, cosine, 0, 0};
}

class TransformedTextTest : public DesktopTest {
protected:
    TransformedTextTest() {
        m_window = CreatePopup("tab", WS_POPUP | WS_VISIBLE);
        UpdateWindow(m_window);
        m_dc = GetDC(m_window);
    }
    ~TransformedTextTest() override { ReleaseDC(m_window, m_dc); }

    // Draws the caption as the tab does and gives the logical rectangle it used.
    RECT DrawCaption(double angle, const char* caption) {
        SetTextColor(m_dc, RGB(0, 0, 0));
        EXPECT_EQ(SetGraphicsMode(m_dc, GM_ADVANCED), GM_COMPATIBLE);
        const XFORM turn = Turn(angle);
        EXPECT_TRUE(SetWorldTransform(m_dc, &turn));
        POINT corners[2] = {{kButton.left, kButton.top}, {kButton.right, kButton.bottom}};
        EXPECT_TRUE(DPtoLP(m_dc, corners, 2));
        RECT rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        LOGFONTA bold{};
        bold.lfWeight = FW_BOLD;
        const HFONT font = CreateFontIndirectA(&bold);
        const HGDIOBJ previous = SelectObject(m_dc, font);
        // The result is the text's bottom less the rectangle's top, upside down here.
        EXPECT_NE(DrawTextA(m_dc, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
        SelectObject(m_dc, previous);
        DeleteObject(font);
        return rect;
    }

    sim::TextDrawing LastText() {
        sim::BatonGuard guard(desktop().baton());
        const auto texts = desktop().drawings().OfKind<sim::TextDrawing>(m_window);
        return texts.empty() ? sim::TextDrawing{} : *texts.back();
    }

    // Where black pixels landed: their bounding box and how many.
    std::pair<RECT, int> BlackPixels() {
        sim::BatonGuard guard(desktop().baton());
        const sim::Picture shown = sim::RenderWindow(desktop(), m_window);
        RECT box{shown.width(), shown.height(), 0, 0};
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.At(x, y) == RGB(0, 0, 0)) {
                    ++count;
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                }
            }
        }
        return {box, count};
    }

    // The caption's black pixels all lie in the button, upright: taller than wide.
    void ExpectCaptionInsideTheButton() {
        const auto [box, count] = BlackPixels();
        EXPECT_GT(count, 50);
        EXPECT_GE(box.left, kButton.left);
        EXPECT_LE(box.right, kButton.right);
        EXPECT_GE(box.top, kButton.top);
        EXPECT_LE(box.bottom, kButton.bottom);
        EXPECT_GT(box.bottom - box.top, box.right - box.left);
    }

    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

TEST_F(TransformedTextTest, TheWorldTransformNeedsTheAdvancedModeAndHoldsItUntilUndone) {
    const XFORM turn = Turn(kQuarterTurn);
    EXPECT_FALSE(SetWorldTransform(m_dc, &turn));
    EXPECT_EQ(SetGraphicsMode(m_dc, GM_ADVANCED), GM_COMPATIBLE);
    const XFORM flat{1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SetWorldTransform(m_dc, &flat));  // cannot be inverted
    EXPECT_TRUE(SetWorldTransform(m_dc, &turn));
    EXPECT_EQ(SetGraphicsMode(m_dc, GM_COMPATIBLE), 0);  // not while turned
    const XFORM identity{1, 0, 0, 1, 0, 0};
    EXPECT_TRUE(SetWorldTransform(m_dc, &identity));
    EXPECT_EQ(SetGraphicsMode(m_dc, GM_COMPATIBLE), GM_ADVANCED);
}

TEST_F(TransformedTextTest, OnTheRightEdgeTheCaptionReadsDownwardsInsideTheTab) {
    const RECT logical = DrawCaption(kQuarterTurn, "Notes");
    DumpWindowPicture(desktop(), m_window, "tab-right");
    // Device x is minus logical y and device y is logical x, so (20, 60) is (60, -20).
    EXPECT_EQ(logical.left, 0);
    EXPECT_EQ(logical.top, 0);
    EXPECT_EQ(logical.right, 60);
    EXPECT_EQ(logical.bottom, -20);

    const sim::TextDrawing text = LastText();
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].visibility, sim::LineVisibility::Whole);
    EXPECT_EQ(text.font.lfWeight, FW_BOLD);
    {
        sim::BatonGuard guard(desktop().baton());
        const sim::Drawing& drawing = desktop().drawings().Of(m_window).back();
        EXPECT_EQ(drawing.graphicsMode, GM_ADVANCED);
        EXPECT_NEAR(drawing.transform.eM12, 1.0, 1e-6);
        EXPECT_NEAR(drawing.transform.eM21, -1.0, 1e-6);
    }
    ExpectCaptionInsideTheButton();
}

TEST_F(TransformedTextTest, OnTheLeftEdgeTheCaptionReadsUpwardsInsideTheTab) {
    const RECT logical = DrawCaption(-kQuarterTurn, "Notes");
    EXPECT_EQ(logical.right, -60);
    EXPECT_EQ(logical.bottom, 20);
    EXPECT_EQ(LastText().lines.at(0).visibility, sim::LineVisibility::Whole);
    ExpectCaptionInsideTheButton();
}

TEST_F(TransformedTextTest, EdgesKeepTheirSides) {
    RECT button = kButton;
    EXPECT_TRUE(DrawEdge(m_dc, &button, EDGE_RAISED, BF_LEFT | BF_TOP | BF_BOTTOM));
    sim::BatonGuard guard(desktop().baton());
    const auto edges = desktop().drawings().OfKind<sim::EdgeDrawing>(m_window);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]->edge, EDGE_RAISED);
    EXPECT_EQ(edges[0]->sides, 0x0Bu);
    // The open side (right) shows no edge colour; the others do.
    const sim::Picture shown = sim::RenderWindow(desktop(), m_window);
    EXPECT_NE(shown.At(0, 30), shown.At(30, 30));
    EXPECT_EQ(shown.At(19, 30), shown.At(30, 30));
}

}  // namespace
}  // namespace zr::test

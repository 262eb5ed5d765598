// An owner-drawn button draws nothing itself: when it paints it sends WM_DRAWITEM to its parent,
// whose drawing on the request's context lands on the button.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRecord.h"
#include "platform/sim/Drawings.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

std::vector<DRAWITEMSTRUCT> g_requests;

// The owner: records each request and edges the item it is asked to draw.
LRESULT OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        g_requests.push_back(*item);
        DrawEdge(item->hDC, &item->rcItem, EDGE_RAISED, BF_RECT);
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class OwnerDrawTest : public DesktopTest {
protected:
    OwnerDrawTest() {
        g_requests.clear();
        RegisterTestClass("Owner", OwnerProcedure);
        m_owner = CreateWindowExA(0, "Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                  300, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Button(DWORD type, int id) {
        return CreateWindowExA(0, "BUTTON", "Notes", WS_CHILD | WS_VISIBLE | type, 10, 20, 30, 60,
                               m_owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                               nullptr);
    }
    HWND m_owner = nullptr;
};

TEST_F(OwnerDrawTest, AnOwnerDrawnButtonAsksItsParentToDrawAllOfItWhenItPaints) {
    const HWND button = Button(BS_OWNERDRAW, 1200);
    UpdateWindow(button);
    ASSERT_EQ(g_requests.size(), 1u);
    const DRAWITEMSTRUCT& item = g_requests[0];
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(item.CtlID, 1200u);
    EXPECT_EQ(item.itemID, 0u);
    EXPECT_EQ(item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(item.itemState, 0u);
    EXPECT_EQ(item.hwndItem, button);
    EXPECT_EQ(item.rcItem.left, 0);
    EXPECT_EQ(item.rcItem.top, 0);
    EXPECT_EQ(item.rcItem.right, 30);
    EXPECT_EQ(item.rcItem.bottom, 60);

    // What the owner drew is the button's; the context went with the paint.
    sim::BatonGuard guard(desktop().baton());
    const auto edges = desktop().drawings().OfKind<sim::EdgeDrawing>(button);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]->sides, static_cast<UINT>(BF_RECT));
    EXPECT_TRUE(desktop().drawings().OfKind<sim::EdgeDrawing>(m_owner).empty());
}

TEST_F(OwnerDrawTest, TheRequestSaysWhenTheButtonHasTheFocusAndOrdinaryButtonsAskNothing) {
    const HWND plain = Button(BS_PUSHBUTTON, 1);
    UpdateWindow(plain);
    EXPECT_TRUE(g_requests.empty());
    const HWND drawn = Button(BS_OWNERDRAW, 2);
    SetFocus(drawn);
    InvalidateRect(drawn, nullptr, TRUE);
    UpdateWindow(drawn);
    ASSERT_FALSE(g_requests.empty());
    EXPECT_EQ(g_requests.back().itemState, static_cast<UINT>(ODS_FOCUS));
}

}  // namespace
}  // namespace zr::test

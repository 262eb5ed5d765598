// The toolbar control: buttons from TB_ messages, their states, the image lists it keeps,
// clicks that reach the parent as WM_COMMAND, and the images it paints by state.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/DrawingRenderer.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/WindowTree.h"
#include "resources/ResourceIds.h"
#include "support/DesktopTest.h"
#include "support/PictureDump.h"

namespace zr::test {
namespace {

// The program's own image, which carries the bitmaps.
HINSTANCE Program() {
    return GetModuleHandleA(nullptr);
}
constexpr int kBack = 32767;
constexpr int kRefresh = 32769;
constexpr int kPrint = 57607;
constexpr int kExit = 57665;

std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT FrameProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_commands.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// An image list from a bitmap resource, made as the main frame makes its toolbar's.
HIMAGELIST ListFrom(UINT id) {
    const HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImageA(Program(), MAKEINTRESOURCEA(static_cast<WORD>(id)),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    DIBSECTION section{};
    GetObjectA(bitmap, sizeof section, &section);
    const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
    const HIMAGELIST list = ImageList_Create(16, section.dsBm.bmHeight, ILC_COLOR24 | ILC_MASK,
                                             section.dsBm.bmWidth / 16, 0);
    ImageList_AddMasked(list, bitmap, RGB(bits[2], bits[1], bits[0]));
    DeleteObject(bitmap);
    return list;
}

class ToolbarControlTest : public DesktopTest {
protected:
    ToolbarControlTest() {
        g_commands.clear();
        RegisterTestClass("Frame", FrameProcedure);
        m_frame = CreateWindowExA(0, "Frame", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        m_toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                    WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, 0,
                                    m_frame, reinterpret_cast<HMENU>(59392), Program(), nullptr);
        Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
        Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(23, 22));
        TBADDBITMAP own{Program(), resources::IDR_MAINFRAME};
        EXPECT_EQ(Send(TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&own)), 0);
        TBBUTTON buttons[4]{};
        const int commands[4] = {kBack, kRefresh, kPrint, kExit};
        for (int i = 0; i < 4; ++i) {
            buttons[i].iBitmap = i;
            buttons[i].idCommand = commands[i];
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = TBSTYLE_BUTTON;
        }
        EXPECT_TRUE(Send(TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons)));
        Send(TB_AUTOSIZE);
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(m_toolbar, message, wParam, lParam);
    }

    RECT ItemRect(int index) {
        RECT rect{};
        EXPECT_TRUE(
            Send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    // A click in the middle of a button, as the user makes it.
    void ClickButton(int index) {
        const RECT rect = ItemRect(index);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(m_toolbar, &point);
        {
            sim::BatonGuard guard(desktop().baton());
            desktop().keyboard().Click(point);
        }
        Pump();
    }

    std::vector<sim::ImageDrawing> PaintedImages() {
        InvalidateRect(m_toolbar, nullptr, TRUE);
        UpdateWindow(m_toolbar);
        sim::BatonGuard guard(desktop().baton());
        std::vector<sim::ImageDrawing> images;
        for (const sim::ImageDrawing* image :
             desktop().drawings().OfKind<sim::ImageDrawing>(m_toolbar)) {
            images.push_back(*image);
        }
        return images;
    }

    HWND m_frame = nullptr;
    HWND m_toolbar = nullptr;
};

TEST_F(ToolbarControlTest, KeepsItsButtonsSizesAndStates) {
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 4);
    TBBUTTON button{};
    ASSERT_TRUE(Send(TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&button)));
    EXPECT_EQ(button.idCommand, kPrint);
    EXPECT_EQ(button.iBitmap, 2);
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, kExit), 3);
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 1), -1);
    EXPECT_EQ(Send(TB_GETBUTTONSIZE), MAKELONG(23, 22));
    // It sized itself to its parent's width and its buttons' height.
    RECT client{};
    GetClientRect(m_toolbar, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 26);

    EXPECT_TRUE(Send(TB_ENABLEBUTTON, kRefresh, MAKELPARAM(FALSE, 0)));
    EXPECT_FALSE(Send(TB_ISBUTTONENABLED, kRefresh));
    EXPECT_TRUE(Send(TB_ISBUTTONENABLED, kPrint));
    EXPECT_EQ(Send(TB_GETSTATE, kRefresh) & TBSTATE_ENABLED, 0);
    EXPECT_FALSE(Send(TB_ENABLEBUTTON, 1234, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(Send(TB_GETSTATE, 1234), -1);

    // A hidden button takes no room and has no rectangle.
    EXPECT_EQ(ItemRect(1).left, 23);
    EXPECT_TRUE(Send(TB_HIDEBUTTON, kBack, MAKELPARAM(TRUE, 0)));
    EXPECT_TRUE(Send(TB_ISBUTTONHIDDEN, kBack));
    RECT hidden{};
    EXPECT_FALSE(Send(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_EQ(ItemRect(1).left, 0);

    EXPECT_TRUE(Send(TB_DELETEBUTTON, 0));
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 3);
    EXPECT_FALSE(Send(TB_DELETEBUTTON, 3));

    // The control's style is the low word of the window's.
    Send(TB_SETSTYLE, 0, TBSTYLE_TOOLTIPS);
    EXPECT_EQ(Send(TB_GETSTYLE) & 0xFFFF, static_cast<LRESULT>(TBSTYLE_TOOLTIPS));
    EXPECT_TRUE(IsWindowVisible(m_toolbar));
}

TEST_F(ToolbarControlTest, KeepsTheImageListsItIsGivenAndDestroysOnlyItsOwn) {
    const HIMAGELIST own = reinterpret_cast<HIMAGELIST>(Send(TB_GETIMAGELIST));
    ASSERT_NE(own, nullptr);  // made by TB_ADDBITMAP from the toolbar's own bitmap
    EXPECT_EQ(ImageList_GetImageCount(own), 4);
    const HIMAGELIST normal = ListFrom(resources::IDB_TOOLBAR_IMAGES);
    const HIMAGELIST hot = ListFrom(resources::IDB_TOOLBAR_IMAGES);
    const HIMAGELIST disabled = ListFrom(resources::IDB_TOOLBAR_DISABLED_IMAGES);
    EXPECT_EQ(
        reinterpret_cast<HIMAGELIST>(Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal))),
        own);
    EXPECT_EQ(Send(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot)), 0);
    EXPECT_EQ(Send(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(TB_GETIMAGELIST)), normal);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(TB_GETHOTIMAGELIST)), hot);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(TB_GETDISABLEDIMAGELIST)), disabled);

    DestroyWindow(m_toolbar);
    EXPECT_EQ(ImageList_GetImageCount(own), 0);  // gone with the control
    for (HIMAGELIST list : {normal, hot, disabled}) {
        EXPECT_EQ(ImageList_GetImageCount(list), 4);  // the program's, still there
        ImageList_Destroy(list);
    }
}

TEST_F(ToolbarControlTest, AClickOnAnEnabledButtonReachesTheParentAndOnADisabledOneDoesNot) {
    ClickButton(2);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].first, MAKEWPARAM(kPrint, BN_CLICKED));
    EXPECT_EQ(g_commands[0].second, reinterpret_cast<LPARAM>(m_toolbar));
    EXPECT_EQ(Send(TB_GETSTATE, kPrint) & TBSTATE_PRESSED, 0);  // released again

    Send(TB_ENABLEBUTTON, kExit, MAKELPARAM(FALSE, 0));
    ClickButton(3);
    EXPECT_EQ(g_commands.size(), 1u);
    Send(TB_ENABLEBUTTON, kExit, MAKELPARAM(TRUE, 0));
    ClickButton(3);
    ASSERT_EQ(g_commands.size(), 2u);
    EXPECT_EQ(LOWORD(g_commands[1].first), kExit);

    // Pressed on one button and released on another: no click.
    const RECT first = ItemRect(0);
    const RECT third = ItemRect(2);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(first.left + 5), 5));
    EXPECT_NE(Send(TB_GETSTATE, kBack) & TBSTATE_PRESSED, 0);
    Send(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(third.left + 5), 5));
    EXPECT_EQ(g_commands.size(), 2u);
    // Disabled while held down: no click either.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(first.left + 5), 5));
    Send(TB_ENABLEBUTTON, kBack, MAKELPARAM(FALSE, 0));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(first.left + 5), 5));
    EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(ToolbarControlTest, PaintsEachButtonFromTheListItsStateCallsFor) {
    const HIMAGELIST normal = ListFrom(resources::IDB_TOOLBAR_IMAGES);
    const HIMAGELIST hot = ListFrom(resources::IDB_TOOLBAR_IMAGES);
    const HIMAGELIST disabled = ListFrom(resources::IDB_TOOLBAR_DISABLED_IMAGES);
    Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal));
    Send(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
    Send(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    Send(TB_ENABLEBUTTON, kRefresh, MAKELPARAM(FALSE, 0));
    const RECT print = ItemRect(2);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(print.left + 4), 4));

    const std::vector<sim::ImageDrawing> images = PaintedImages();
    DumpWindowPicture(desktop(), m_frame, "toolbar-hot-print-disabled-refresh");
    ASSERT_EQ(images.size(), 4u);
    const HIMAGELIST expected[4] = {normal, disabled, hot, normal};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(images[static_cast<std::size_t>(i)].list, expected[i]) << "button " << i;
        EXPECT_EQ(images[static_cast<std::size_t>(i)].index, i);
        EXPECT_EQ(images[static_cast<std::size_t>(i)].at.x, ItemRect(i).left + 3);
        EXPECT_EQ(images[static_cast<std::size_t>(i)].at.y, 3);
    }
    {
        // The flat toolbar edges only its hot button.
        sim::BatonGuard guard(desktop().baton());
        const auto edges = desktop().drawings().OfKind<sim::EdgeDrawing>(m_toolbar);
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(edges[0]->rect.left, print.left);
        EXPECT_EQ(edges[0]->edge, BDR_RAISEDINNER);

        // Where the image is masked, the control's face colour shows through.
        const sim::Picture shown = sim::RenderWindow(desktop(), m_frame);
        EXPECT_EQ(shown.At(images[0].at.x, images[0].at.y + 15), GetSysColor(COLOR_BTNFACE));
        EXPECT_NE(shown.At(images[3].at.x + 8, images[3].at.y + 7), GetSysColor(COLOR_BTNFACE));
    }
    for (HIMAGELIST list : {normal, hot, disabled}) {
        ImageList_Destroy(list);
    }
}

TEST_F(ToolbarControlTest, WithoutImageListsItPaintsItsOwnBitmap) {
    const HIMAGELIST own = reinterpret_cast<HIMAGELIST>(Send(TB_GETIMAGELIST));
    Send(TB_ENABLEBUTTON, kBack, MAKELPARAM(FALSE, 0));
    const std::vector<sim::ImageDrawing> images = PaintedImages();
    ASSERT_EQ(images.size(), 4u);
    for (const sim::ImageDrawing& image : images) {
        EXPECT_EQ(image.list, own);  // the disabled button too, for want of a disabled list
        // The bitmap's button-face background is see-through.
        EXPECT_EQ(image.pixels.At(0, 14), sim::Picture::kTransparent);
    }
}

}  // namespace
}  // namespace zr::test

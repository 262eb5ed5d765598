// The main toolbar's image lists: cut from the program's bitmaps into button-wide images, masked
// by the colour of each bitmap's bottom-left pixel, handed to the toolbar and left to it; and
// what a missing bitmap does to the result.
#include <gtest/gtest.h>

#include "bridge/MainToolBar.h"
#include "framework/AfxState.h"
#include "platform/Gdi.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ImageLists.h"
#include "platform/sim/Picture.h"
#include "resources/ResourceIds.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

constexpr UINT kNormal = resources::IDB_TOOLBAR_IMAGES;
constexpr UINT kDisabled = resources::IDB_TOOLBAR_DISABLED_IMAGES;
constexpr UINT kAbsent = 4242;

class MainToolBarTest : public DesktopTest {
protected:
    void SetUp() override {
        RegisterTestClass("TestWindow");
        parent.Attach(CreateOverlapped("frame"));
        ASSERT_TRUE(toolBar.CreateEx(&parent));
        ASSERT_TRUE(toolBar.LoadToolBar(resources::IDR_MAINFRAME));
    }
    void TearDown() override {
        toolBar.DestroyWindow();
        DestroyWindow(parent.Detach());
        AfxResetState();
    }

    HIMAGELIST List(UINT message) const {
        return reinterpret_cast<HIMAGELIST>(SendMessageA(toolBar.m_hWnd, message, 0, 0));
    }
    const sim::ImageList* Found(HIMAGELIST list) {
        sim::BatonGuard guard(desktop().baton());
        return desktop().imageLists().Find(list);
    }

    CWnd parent;
    CMainToolBar toolBar;
};

TEST_F(MainToolBarTest, EachListHoldsFourMaskedImagesOfTheButtonsWidth) {
    EXPECT_TRUE(toolBar.SetToolBarImages(16, kNormal, kNormal, kDisabled));

    const HIMAGELIST normal = List(TB_GETIMAGELIST);
    const HIMAGELIST hot = List(TB_GETHOTIMAGELIST);
    const HIMAGELIST disabled = List(TB_GETDISABLEDIMAGELIST);
    // One list per message, even where the bitmap is the same.
    EXPECT_NE(normal, hot);
    for (const HIMAGELIST list : {normal, hot, disabled}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(list), 4);
        int cx = 0;
        int cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, 16);
        EXPECT_EQ(cy, 16);
        const sim::ImageList* images = Found(list);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->flags, ILC_COLOR24 | ILC_MASK);
        // The bottom row is the mask colour in both bitmaps (magenta for the 24-bit one, the
        // grey 192 for the 8-bit one, read as a palette index): it is see-through, and every
        // image keeps visible pixels.
        for (const sim::Picture& image : images->images) {
            for (int x = 0; x < 16; ++x) {
                EXPECT_EQ(image.At(x, 15), sim::Picture::kTransparent) << x;
            }
            int visible = 0;
            for (int y = 0; y < 15; ++y) {
                for (int x = 0; x < 16; ++x) {
                    visible += image.At(x, y) != sim::Picture::kTransparent ? 1 : 0;
                }
            }
            EXPECT_GT(visible, 10);
        }
    }
    // A half-width button cuts twice as many images from the same bitmap.
    EXPECT_TRUE(toolBar.SetToolBarImages(8, kNormal, kNormal, 0));
    EXPECT_EQ(ImageList_GetImageCount(List(TB_GETIMAGELIST)), 8);
    // The toolbar keeps the lists it was given before: nothing destroyed them.
    EXPECT_NE(Found(normal), nullptr);
    EXPECT_EQ(List(TB_GETDISABLEDIMAGELIST), disabled);
}

TEST_F(MainToolBarTest, AMissingBitmapFailsItsListAndStopsOnlyForTheNormalOrHotOne) {
    // A missing normal bitmap: false, and nothing else is tried.
    EXPECT_FALSE(toolBar.SetToolBarImages(16, kAbsent, kNormal, kDisabled));
    EXPECT_EQ(List(TB_GETHOTIMAGELIST), nullptr);
    EXPECT_EQ(List(TB_GETDISABLEDIMAGELIST), nullptr);

    // A missing hot bitmap: the normal list is in, the disabled one never tried.
    EXPECT_FALSE(toolBar.SetToolBarImages(16, kNormal, kAbsent, kDisabled));
    EXPECT_NE(List(TB_GETIMAGELIST), nullptr);
    EXPECT_EQ(List(TB_GETDISABLEDIMAGELIST), nullptr);

    // The disabled list decides the result, and no disabled id means success.
    EXPECT_FALSE(toolBar.SetToolBarImages(16, kNormal, kNormal, kAbsent));
    EXPECT_NE(List(TB_GETHOTIMAGELIST), nullptr);
    EXPECT_TRUE(toolBar.SetToolBarImages(16, kNormal, kNormal, 0));
    EXPECT_EQ(List(TB_GETDISABLEDIMAGELIST), nullptr);

    // A button of no width fits no image.
    EXPECT_FALSE(toolBar.SetToolBarImages(0, kNormal, kNormal, 0));
}

}  // namespace
}  // namespace zr::test

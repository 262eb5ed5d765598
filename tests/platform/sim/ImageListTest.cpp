// Image lists made from the toolbar bitmaps the way the main frame makes them: the mask colour
// read from the first three bytes of the pixels, one 16-pixel image per button.
#include <gtest/gtest.h>

#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ImageLists.h"
#include "resources/ResourceIds.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

// The program's own image, which carries the bitmaps.
HINSTANCE Program() {
    return GetModuleHandleA(nullptr);
}

using ImageListTest = DesktopTest;

struct LoadedImages {
    HBITMAP bitmap;
    DIBSECTION section;
    COLORREF mask;
};

LoadedImages Load(UINT id) {
    LoadedImages loaded{};
    loaded.bitmap =
        static_cast<HBITMAP>(LoadImageA(Program(), MAKEINTRESOURCEA(static_cast<WORD>(id)),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    EXPECT_EQ(GetObjectA(loaded.bitmap, sizeof loaded.section, &loaded.section),
              static_cast<int>(sizeof loaded.section));
    const auto* bits = static_cast<const BYTE*>(loaded.section.dsBm.bmBits);
    loaded.mask = RGB(bits[2], bits[1], bits[0]);
    return loaded;
}

TEST_F(ImageListTest, TheToolbarBitmapsGiveFourMaskedImagesOfSixteenBySixteen) {
    for (const UINT id : {resources::IDB_TOOLBAR_IMAGES, resources::IDB_TOOLBAR_DISABLED_IMAGES}) {
        const LoadedImages loaded = Load(id);
        const int count = loaded.section.dsBm.bmWidth / 16;
        const HIMAGELIST list =
            ImageList_Create(16, loaded.section.dsBm.bmHeight, ILC_COLOR24 | ILC_MASK, count, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ImageList_AddMasked(list, loaded.bitmap, loaded.mask), 0);
        EXPECT_TRUE(DeleteObject(loaded.bitmap));  // the list keeps copies
        EXPECT_EQ(ImageList_GetImageCount(list), 4) << id;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &width, &height));
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        {
            // Each image is see-through where the mask colour was, and only there.
            sim::BatonGuard guard(desktop().baton());
            const sim::ImageList* images = desktop().imageLists().Find(list);
            for (const sim::Picture& image : images->images) {
                EXPECT_EQ(image.At(0, 15), sim::Picture::kTransparent) << id;
                int opaque = 0;
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        opaque += image.At(x, y) != sim::Picture::kTransparent ? 1 : 0;
                        EXPECT_NE(image.At(x, y), loaded.mask);
                    }
                }
                EXPECT_GT(opaque, 32) << id;
            }
        }
        EXPECT_TRUE(ImageList_Destroy(list));
        EXPECT_FALSE(ImageList_Destroy(list));
        EXPECT_EQ(ImageList_GetImageCount(list), 0);
    }
}

TEST_F(ImageListTest, AddingCutsWholeImagesAndAppends) {
    const LoadedImages loaded = Load(resources::IDB_TOOLBAR_IMAGES);
    const HIMAGELIST wide = ImageList_Create(24, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    EXPECT_EQ(ImageList_AddMasked(wide, loaded.bitmap, loaded.mask), 0);
    EXPECT_EQ(ImageList_GetImageCount(wide), 2);  // 64 pixels hold two whole 24-pixel images
    EXPECT_EQ(ImageList_AddMasked(wide, loaded.bitmap, loaded.mask), 2);
    EXPECT_EQ(ImageList_GetImageCount(wide), 4);
    const HIMAGELIST tooWide = ImageList_Create(65, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
    EXPECT_EQ(ImageList_AddMasked(tooWide, loaded.bitmap, loaded.mask), -1);
    EXPECT_EQ(ImageList_AddMasked(wide, nullptr, loaded.mask), -1);

    // Without ILC_MASK the background stays in the images.
    const HIMAGELIST unmasked = ImageList_Create(16, 16, ILC_COLOR24, 4, 0);
    ImageList_AddMasked(unmasked, loaded.bitmap, loaded.mask);
    {
        sim::BatonGuard guard(desktop().baton());
        EXPECT_EQ(desktop().imageLists().Find(unmasked)->images[0].At(0, 15), loaded.mask);
    }
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR24, 1, 0), nullptr);
    for (HIMAGELIST list : {wide, tooWide, unmasked}) {
        ImageList_Destroy(list);
    }
    DeleteObject(loaded.bitmap);
}

}  // namespace
}  // namespace zr::test

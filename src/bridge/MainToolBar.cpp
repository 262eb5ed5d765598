#include "bridge/MainToolBar.h"

#include "framework/AfxWndClass.h"
#include "platform/Gdi.h"
#include "platform/User.h"

namespace zr {
namespace {

// A section at the resource's own size, so that its pixel bytes can be read.
constexpr UINT kSectionLoadFlags = LR_CREATEDIBSECTION | LR_DEFAULTSIZE;
constexpr UINT kMaskedColourList = ILC_COLOR24 | ILC_MASK;

// The first three bytes of the pixel data, read as blue, green and red: for a bottom-up
// bitmap, the bottom-left pixel, which the toolbar's bitmaps keep in their background colour.
COLORREF MaskColour(const BITMAP& description) {
    const auto* pixels = static_cast<const BYTE*>(description.bmBits);
    return RGB(pixels[2], pixels[1], pixels[0]);
}

}  // namespace

BOOL CMainToolBar::SetToolBarImages(int buttonWidth, UINT normalBitmapId, UINT hotBitmapId,
                                    UINT disabledBitmapId) {
    if (!InstallImageList(TB_SETIMAGELIST, buttonWidth, normalBitmapId) ||
        !InstallImageList(TB_SETHOTIMAGELIST, buttonWidth, hotBitmapId)) {
        return FALSE;
    }
    if (disabledBitmapId == 0) {
        return TRUE;
    }
    return InstallImageList(TB_SETDISABLEDIMAGELIST, buttonWidth, disabledBitmapId) ? TRUE : FALSE;
}

bool CMainToolBar::InstallImageList(UINT message, int buttonWidth, UINT bitmapId) {
    if (buttonWidth <= 0) {
        return false;  // no image fits a button of no width
    }
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(bitmapId)),
                   IMAGE_BITMAP, 0, 0, kSectionLoadFlags));
    if (bitmap == nullptr) {
        return false;
    }
    bool installed = false;
    BITMAP description{};
    // A bitmap without pixel bytes to read (not a section) has no colour to mask with. Rows
    // are padded to four bytes, so the first three bytes exist whatever the colour depth.
    if (GetObjectA(bitmap, sizeof(description), &description) != 0 &&
        description.bmBits != nullptr) {
        const int imageCount = description.bmWidth / buttonWidth;
        const HIMAGELIST list =
            ImageList_Create(buttonWidth, description.bmHeight, kMaskedColourList, imageCount, 0);
        if (list != nullptr) {
            if (ImageList_AddMasked(list, bitmap, MaskColour(description)) != -1) {
                SendMessage(message, 0, reinterpret_cast<LPARAM>(list));
                installed = true;
            } else {
                ImageList_Destroy(list);  // never reached the toolbar
            }
        }
    }
    DeleteObject(bitmap);
    return installed;
}

}  // namespace zr

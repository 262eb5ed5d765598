// The common controls on the simulated desktop: start-up and image lists. The toolbar control
// is a built-in class of the desktop (ToolbarControl).
#include "platform/Gdi.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/ImageLists.h"
#include "platform/sim/SeamCall.h"

namespace zr {

using sim::SeamCall;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    SeamCall call("InitCommonControlsEx");
    // The controls' classes are the desktop's from the start; only the request is checked.
    return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    SeamCall call("ImageList_Create");
    return call.desktop().imageLists().Create(cx, cy, flags, initial, grow);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
    SeamCall call("ImageList_AddMasked");
    const sim::BitmapObject* pixels = call.desktop().gdiObjects().FindBitmap(bitmap);
    if (pixels == nullptr) {
        return -1;
    }
    return call.desktop().imageLists().AddMasked(list, *pixels, mask);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    SeamCall call("ImageList_Destroy");
    return call.desktop().imageLists().Destroy(list) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    SeamCall call("ImageList_GetImageCount");
    const sim::ImageList* found = call.desktop().imageLists().Find(list);
    return found != nullptr ? static_cast<int>(found->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    SeamCall call("ImageList_GetIconSize");
    const sim::ImageList* found = call.desktop().imageLists().Find(list);
    if (found == nullptr || cx == nullptr || cy == nullptr) {
        return FALSE;
    }
    *cx = found->width;
    *cy = found->height;
    return TRUE;
}

}  // namespace zr

// The common controls' start-up and image lists (comctl32).
#include "platform/Gdi.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::FromWindows;
using win32::ToWindows;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    return ::InitCommonControlsEx(ToWindows(init));
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    return FromWindows<HIMAGELIST>(::ImageList_Create(cx, cy, flags, initial, grow));
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
    return ::ImageList_AddMasked(ToWindows(list), ToWindows(bitmap), mask);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    return ::ImageList_Destroy(ToWindows(list));
}

int ImageList_GetImageCount(HIMAGELIST list) {
    return ::ImageList_GetImageCount(ToWindows(list));
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    return ::ImageList_GetIconSize(ToWindows(list), cx, cy);
}

}  // namespace zr

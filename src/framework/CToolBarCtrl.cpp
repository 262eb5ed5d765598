#include "framework/CToolBarCtrl.h"

#include "framework/AfxWndClass.h"

namespace zr {

BOOL CToolBarCtrl::EnableButton(int command, BOOL enable) {
    return static_cast<BOOL>(
        SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(enable, 0)));
}

BOOL CToolBarCtrl::CheckButton(int command, BOOL check) {
    return static_cast<BOOL>(
        SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(command), MAKELPARAM(check, 0)));
}

BOOL CToolBarCtrl::HideButton(int command, BOOL hide) {
    return static_cast<BOOL>(
        SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(hide, 0)));
}

BOOL CToolBarCtrl::IsButtonEnabled(int command) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0));
}

BOOL CToolBarCtrl::IsButtonHidden(int command) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(command), 0));
}

int CToolBarCtrl::GetState(int command) const {
    return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(command), 0));
}

int CToolBarCtrl::GetButtonCount() const {
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0));
}

BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* button) const {
    return static_cast<BOOL>(
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
}

int CToolBarCtrl::CommandToIndex(UINT command) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, command, 0));
}

BOOL CToolBarCtrl::GetItemRect(int index, RECT* rect) const {
    return static_cast<BOOL>(
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

void CToolBarCtrl::SetButtonStructSize(int size) {
    SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(size), 0);
}

BOOL CToolBarCtrl::SetButtonSize(SIZE size) {
    return static_cast<BOOL>(SendMessage(
        TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}

BOOL CToolBarCtrl::SetBitmapSize(SIZE size) {
    return static_cast<BOOL>(SendMessage(
        TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}

SIZE CToolBarCtrl::GetButtonSize() const {
    const auto packed = static_cast<ULONG_PTR>(SendMessage(TB_GETBUTTONSIZE, 0, 0));
    return SIZE{LOWORD(packed), HIWORD(packed)};
}

int CToolBarCtrl::AddBitmap(int count, UINT bitmapId) {
    TBADDBITMAP bitmap{AfxGetResourceHandle(), bitmapId};
    return static_cast<int>(
        SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&bitmap)));
}

BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons) {
    return static_cast<BOOL>(
        SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
}

HIMAGELIST CToolBarCtrl::SetImageList(HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

HIMAGELIST CToolBarCtrl::SetHotImageList(HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

HIMAGELIST CToolBarCtrl::SetDisabledImageList(HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
}

HIMAGELIST CToolBarCtrl::GetImageList() const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST, 0, 0));
}

HIMAGELIST CToolBarCtrl::GetHotImageList() const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETHOTIMAGELIST, 0, 0));
}

HIMAGELIST CToolBarCtrl::GetDisabledImageList() const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETDISABLEDIMAGELIST, 0, 0));
}

}  // namespace zr

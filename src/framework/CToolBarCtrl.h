// The toolbar control ("ToolbarWindow32"): each method sends the control one TB_ message.
#pragma once

#include "framework/CWnd.h"
#include "platform/Gdi.h"

namespace zr {

class CToolBarCtrl : public CWnd {
public:
    BOOL EnableButton(int command, BOOL enable = TRUE);
    BOOL CheckButton(int command, BOOL check = TRUE);
    BOOL HideButton(int command, BOOL hide = TRUE);
    BOOL IsButtonEnabled(int command) const;
    BOOL IsButtonHidden(int command) const;
    int GetState(int command) const;
    int GetButtonCount() const;
    BOOL GetButton(int index, TBBUTTON* button) const;
    int CommandToIndex(UINT command) const;
    BOOL GetItemRect(int index, RECT* rect) const;
    void SetButtonStructSize(int size);
    BOOL SetButtonSize(SIZE size);
    BOOL SetBitmapSize(SIZE size);
    SIZE GetButtonSize() const;
    int AddBitmap(int count, UINT bitmapId);
    BOOL AddButtons(int count, const TBBUTTON* buttons);
    HIMAGELIST SetImageList(HIMAGELIST list);
    HIMAGELIST SetHotImageList(HIMAGELIST list);
    HIMAGELIST SetDisabledImageList(HIMAGELIST list);
    HIMAGELIST GetImageList() const;
    HIMAGELIST GetHotImageList() const;
    HIMAGELIST GetDisabledImageList() const;
};

}  // namespace zr

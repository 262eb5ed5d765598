// The main frame's toolbar: the class library's toolbar with its normal, hot and disabled images
// replaced by 24-bit masked image lists made from the program's bitmaps.
#pragma once

#include "framework/CToolBar.h"

namespace zr {

class CMainToolBar : public CToolBar {
public:
    // Installs one image list per bitmap (TB_SETIMAGELIST, TB_SETHOTIMAGELIST and, unless
    // `disabledBitmapId` is 0, TB_SETDISABLEDIMAGELIST), each cut into images `buttonWidth`
    // wide and masked by the colour of the bitmap's first pixel. False as soon as the normal or
    // the hot list fails; otherwise whether the disabled list (if asked for) was installed.
    // The toolbar keeps the lists: nothing here destroys them.
    BOOL SetToolBarImages(int buttonWidth, UINT normalBitmapId, UINT hotBitmapId,
                          UINT disabledBitmapId);

    inline static const CRuntimeClass runtimeClass{"CMainToolBar", &CToolBar::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    // Loads one bitmap into a new image list and sends it with `message`; false on any failure.
    bool InstallImageList(UINT message, int buttonWidth, UINT bitmapId);
};

}  // namespace zr

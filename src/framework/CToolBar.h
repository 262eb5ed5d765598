// A toolbar: a control bar that is a "ToolbarWindow32" control, its buttons and images loaded
// from a toolbar resource and the bitmap of the same id. Clicks reach the frame as WM_COMMAND;
// on idle each button's state comes from the frame's update handlers (TB_ENABLEBUTTON).
#pragma once

#include "framework/CControlBar.h"
#include "framework/CToolBarCtrl.h"

namespace zr {

class CToolBar : public CControlBar {
public:
    CToolBar() = default;
    ~CToolBar() override;

    // `controlStyle` is the control's own (TBSTYLE_FLAT ...); `style` the window's, with the
    // bar's CBRS_ bits; `borders` the space kept around the buttons.
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  const RECT& borders = RECT{0, 0, 0, 0}, UINT id = AFX_IDW_TOOLBAR);
    // Loads the toolbar resource `id`: button and image sizes, the bitmap `id`, the buttons.
    BOOL LoadToolBar(UINT id);
    void SetSizes(SIZE button, SIZE image);
    // Replaces the buttons: one per command, 0 for a separator.
    BOOL SetButtons(const UINT* commands, int count);
    UINT GetItemID(int index) const;
    // The control itself; its methods act on this bar's window.
    CToolBarCtrl& GetToolBarCtrl() const;

    SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    inline static const CRuntimeClass runtimeClass{"CToolBar", &CControlBar::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    SIZE m_sizeButton{23, 22};
    SIZE m_sizeImage{16, 15};
    mutable CToolBarCtrl m_control;  // borrows this bar's window; never attached to it
};

}  // namespace zr

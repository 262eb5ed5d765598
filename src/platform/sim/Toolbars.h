// The state of each toolbar control ("ToolbarWindow32") on the desktop: its buttons, sizes
// and image lists.
#pragma once

#include <map>
#include <vector>

#include "platform/Gdi.h"

namespace zr::sim {

struct ToolbarButton {
    int image = 0;  // index into the image lists; a separator's width when not 0
    int command = 0;
    BYTE state = 0;  // TBSTATE_*
    BYTE style = 0;  // TBSTYLE_BUTTON, TBSTYLE_SEP
    DWORD_PTR data = 0;
    INT_PTR text = 0;
};

struct Toolbar {
    UINT buttonStructSize = sizeof(TBBUTTON);
    SIZE bitmapSize{16, 15};
    SIZE buttonSize{23, 22};
    std::vector<ToolbarButton> buttons;
    // The lists the program set; the toolbar keeps them but does not own them.
    HIMAGELIST images = nullptr;
    HIMAGELIST hotImages = nullptr;
    HIMAGELIST disabledImages = nullptr;
    // The list TB_ADDBITMAP fills; the control owns it and destroys it with its window.
    HIMAGELIST bitmapImages = nullptr;
    int hotIndex = -1;      // the button under the mouse
    int pressedIndex = -1;  // the button the left button went down on

    // The index of the button with this command, or -1.
    int IndexOf(int command) const;
};

class Toolbars {
public:
    // The control's state, made when first asked for.
    Toolbar& Of(HWND hwnd) { return m_toolbars[hwnd]; }
    const Toolbar* Find(HWND hwnd) const;
    void Forget(HWND hwnd) { m_toolbars.erase(hwnd); }

private:
    std::map<HWND, Toolbar> m_toolbars;
};

}  // namespace zr::sim

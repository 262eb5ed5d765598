#include "framework/CToolBar.h"

#include <vector>

#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "resources/Resources.h"

namespace zr {
namespace {

// A button's command state, applied to the button.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CToolBar& toolBar) : m_toolBar(toolBar) {}

    void Enable(BOOL on = TRUE) override {
        m_bEnableChanged = TRUE;
        m_toolBar.GetToolBarCtrl().EnableButton(static_cast<int>(m_nID), on);
    }
    void SetCheck(int check = 1) override {
        m_toolBar.GetToolBarCtrl().CheckButton(static_cast<int>(m_nID), check != 0);
    }
    void SetText(LPCSTR /*text*/) override {}

private:
    CToolBar& m_toolBar;
};

}  // namespace

CToolBar::~CToolBar() {
    m_control.m_hWnd = nullptr;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, const RECT& borders,
                        UINT id) {
    m_dwStyle = style & CBRS_ALL;
    SetBorders(borders.left, borders.top, borders.right, borders.bottom);
    // The bar, not the control, places itself.
    DWORD windowStyle = style & ~CBRS_ALL;
    windowStyle |= CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_NORESIZE | controlStyle;
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, windowStyle, RECT{0, 0, 0, 0}, parent, id)) {
        return FALSE;
    }
    GetToolBarCtrl().SetButtonStructSize(static_cast<int>(sizeof(TBBUTTON)));
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
    const resources::Toolbar* toolbar = resources::FindToolbar(id);
    if (toolbar == nullptr) {
        return FALSE;
    }
    SetSizes(SIZE{toolbar->buttonWidth + 7, toolbar->buttonHeight + 7},
             SIZE{toolbar->buttonWidth, toolbar->buttonHeight});
    int images = 0;
    std::vector<UINT> commands;
    for (const std::uint16_t command : toolbar->commands) {
        commands.push_back(command);
        if (command != 0) {
            ++images;
        }
    }
    if (GetToolBarCtrl().AddBitmap(images, id) == -1) {
        return FALSE;
    }
    return SetButtons(commands.data(), static_cast<int>(commands.size()));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_sizeButton = button;
    m_sizeImage = image;
    if (m_hWnd != nullptr) {
        GetToolBarCtrl().SetBitmapSize(image);
        GetToolBarCtrl().SetButtonSize(button);
    }
}

BOOL CToolBar::SetButtons(const UINT* commands, int count) {
    CToolBarCtrl& control = GetToolBarCtrl();
    while (control.GetButtonCount() > 0) {
        if (!SendMessage(TB_DELETEBUTTON, 0, 0)) {
            break;
        }
    }
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        button.idCommand = static_cast<int>(commands[i]);
        if (commands[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            button.iBitmap = image++;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
        buttons.push_back(button);
    }
    return buttons.empty() ? TRUE : control.AddButtons(count, buttons.data());
}

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON button{};
    GetToolBarCtrl().GetButton(index, &button);
    return static_cast<UINT>(button.idCommand);
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
    m_control.m_hWnd = m_hWnd;
    return m_control;
}

SIZE CToolBar::CalcFixedLayout(BOOL /*stretch*/, BOOL horizontal) {
    if (horizontal) {
        return SIZE{0, m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder};
    }
    return SIZE{m_sizeButton.cx + m_cxLeftBorder + m_cxRightBorder, 0};
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CToolBarCtrl& control = GetToolBarCtrl();
    const int count = control.GetButtonCount();
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        if (!control.GetButton(index, &button) || (button.fsStyle & TBSTYLE_SEP) != 0) {
            continue;
        }
        CToolCmdUI state(*this);
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.m_nIndex = static_cast<UINT>(index);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

}  // namespace zr

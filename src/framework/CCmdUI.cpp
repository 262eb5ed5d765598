#include "framework/CCmdUI.h"

#include "framework/CWnd.h"

namespace zr {

void CCmdUI::Enable(BOOL on) {
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr) {
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0);
    }
}

void CCmdUI::SetRadio(BOOL on) {
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pOther != nullptr && m_pOther->GetSafeHwnd() != nullptr) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    // Separators and the like carry no command.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || target == nullptr) {
        return TRUE;
    }
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        const BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasHandler);
    }
    return handled;
}

void CTestCmdUI::Enable(BOOL on) {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}

}  // namespace zr

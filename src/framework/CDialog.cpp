#include "framework/CDialog.h"

#include "framework/AfxState.h"
#include "framework/AfxWndClass.h"
#include "framework/CCmdUI.h"
#include "framework/CException.h"
#include "framework/CWinThread.h"

namespace zr {
namespace {

HWND TopLevelOf(HWND hwnd) {
    while (hwnd != nullptr && (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

}  // namespace

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr) {
        AFX_THREAD_STATE& state = AfxGetThreadState();
        if (state.m_pWndInit == nullptr) {
            return FALSE;
        }
        // The dialog manager made the window; from now on its messages pass through the
        // object's message map before the dialog's own procedure.
        wnd = state.m_pWndInit;
        state.m_pWndInit = nullptr;
        wnd->SubclassWindow(hwnd);
    }
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    auto* dialog = dynamic_cast<CDialog*>(wnd);
    if (dialog == nullptr) {
        return TRUE;
    }
    try {
        return dialog->OnInitDialog();
    } catch (CException& exception) {
        const MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
        AfxProcessWndProcException(exception, msg);
        return FALSE;
    }
}

void AfxUpdateDialogControls(CWnd& window, CCmdTarget& target, BOOL disableIfNoHandler) {
    for (HWND child = GetWindow(window.m_hWnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Every control is asked, whatever its id: a hosted control often has id 0, and the
        // route through the dialog is what matters to it.
        CCmdUI state;
        state.m_nID = static_cast<UINT>(GetDlgCtrlID(child));
        state.m_pOther = CWnd::FromHandle(child);
        target.OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (disableIfNoHandler && !state.m_bEnableChanged) {
            AFX_CMDHANDLERINFO info;
            state.Enable(target.OnCmdMsg(state.m_nID, CN_COMMAND, &state, &info));
        }
    }
}

INT_PTR CDialog::DoModal() {
    AFX_THREAD_STATE& state = AfxGetThreadState();
    state.m_pWndInit = this;
    const INT_PTR result =
        DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(m_nIDHelp)),
                        OwnerWindow(), &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    if (state.m_pWndInit == this) {
        state.m_pWndInit = nullptr;
    }
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDHelp = templateId;
    // Without a parent the main window owns the dialog, so that it stays above the main window
    // whenever that comes to the front, and goes with it.
    CWnd* main = AfxGetMainWnd();
    if (parent == nullptr && main != this) {
        parent = main;
    }
    m_pParentWnd = parent;
    AFX_THREAD_STATE& state = AfxGetThreadState();
    state.m_pWndInit = this;
    const HWND hwnd = CreateDialogParamA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(templateId)),
        parent != nullptr ? parent->m_hWnd : nullptr, &AfxDlgProc, reinterpret_cast<LPARAM>(this));
    if (state.m_pWndInit == this) {
        state.m_pWndInit = nullptr;
    }
    return hwnd != nullptr ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
    if (m_hWnd != nullptr) {
        ::zr::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                       (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    if (!input || m_hWnd == nullptr) {
        return FALSE;
    }
    if (msg->hwnd != m_hWnd && !::zr::IsChild(m_hWnd, msg->hwnd)) {
        return FALSE;
    }
    return IsDialogMessageA(m_hWnd, msg);
}

HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) {
        return TopLevelOf(m_pParentWnd->m_hWnd);
    }
    const CWnd* main = AfxGetMainWnd();
    return main != nullptr ? TopLevelOf(main->m_hWnd) : nullptr;
}

LRESULT CDialog::OnIdleUpdateCmdUI(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    AfxUpdateDialogControls(*this, *this, FALSE);
    return 0;
}

}  // namespace zr

#include "framework/CFormView.h"

#include "framework/AfxState.h"
#include "framework/AfxWndClass.h"
#include "framework/CCreateContext.h"
#include "framework/CDialog.h"
#include "framework/CDocument.h"

namespace zr {

BOOL CFormView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, CCreateContext* context) {
    if (m_nIDTemplate == 0) {
        return CView::Create(className, windowName, style, rect, parent, id, context);
    }
    // The template makes the window (a child dialog); the object meets it in the dialog
    // procedure, after the window's creation messages, so the view joins its document here.
    AFX_THREAD_STATE& state = AfxGetThreadState();
    state.m_pWndInit = this;
    const HWND hwnd = CreateDialogParamA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(m_nIDTemplate)),
        parent != nullptr ? parent->m_hWnd : nullptr, &AfxDlgProc, 0);
    if (state.m_pWndInit == this) {
        state.m_pWndInit = nullptr;
    }
    if (hwnd == nullptr) {
        return FALSE;
    }
    SetWindowLongPtrA(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
    ::zr::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                       rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (context != nullptr && context->m_pCurrentDoc != nullptr) {
        context->m_pCurrentDoc->AddView(this);
    }
    if (style & WS_VISIBLE) {
        ::zr::ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    return TRUE;
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    if (m_nIDTemplate == 0 || m_hWnd == nullptr) {
        return CView::PreTranslateMessage(msg);
    }
    const bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    if (!keyboard || (msg->hwnd != m_hWnd && !::zr::IsChild(m_hWnd, msg->hwnd))) {
        return FALSE;
    }
    return IsDialogMessageA(m_hWnd, msg);
}

}  // namespace zr

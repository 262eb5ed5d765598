#include "framework/CView.h"

#include "framework/AfxWndClass.h"
#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "platform/Gdi.h"

namespace zr {

CView::~CView() {
    if (m_pDocument != nullptr) {
        m_pDocument->RemoveView(this);
    }
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* /*sender*/, LPARAM /*hint*/, CObject* /*hintObject*/) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* /*activateView*/, CView* /*deactivateView*/) {
    // The active view of the active frame takes the keyboard focus.
    if (activate) {
        const CWnd* top = GetTopLevelParent();
        if (top != nullptr && top->m_hWnd == GetActiveWindow()) {
            SetFocus();
        }
    }
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!AfxUseLibraryClass(cs, kAfxFrameOrViewClass)) {
        return FALSE;
    }
    // A view's border is a client edge.
    if ((static_cast<DWORD>(cs.style) & WS_BORDER) != 0) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style = static_cast<LONG>(static_cast<DWORD>(cs.style) & ~WS_BORDER);
    }
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo) ? TRUE
                                                                                         : FALSE;
}

void CView::PostNcDestroy() {
    delete this;
}

int CView::OnCreate(CREATESTRUCTA* cs) {
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    const auto* context = static_cast<const CCreateContext*>(cs->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr) {
        context->m_pCurrentDoc->AddView(this);
    }
    return 0;
}

void CView::OnDestroy() {
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this) {
        frame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    OnDraw(dc);
    EndPaint(m_hWnd, &paint);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnInitialUpdate();
    return 0;
}

}  // namespace zr

#include "framework/CControlBar.h"

#include "framework/CFrameWnd.h"

namespace zr {

void CControlBar::SetBorders(int left, int top, int right, int bottom) {
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

void CControlBar::DelayShow(BOOL show) {
    m_nStateFlags &= ~static_cast<UINT>(delayHide | delayShow);
    const bool visible = (GetStyle() & WS_VISIBLE) != 0;
    if (show && !visible) {
        m_nStateFlags |= delayShow;
    } else if (!show && visible) {
        m_nStateFlags |= delayHide;
    }
}

BOOL CControlBar::IsVisible() const {
    if (m_nStateFlags & delayHide) {
        return FALSE;
    }
    return (m_nStateFlags & delayShow) != 0 || (GetStyle() & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

SIZE CControlBar::CalcFixedLayout(BOOL /*stretch*/, BOOL /*horizontal*/) {
    return SIZE{0, m_cyTopBorder + m_cyBottomBorder};
}

DWORD CControlBar::ApplyDelayedShow() {
    const bool visible = (GetStyle() & WS_VISIBLE) != 0;
    UINT flags = 0;
    if ((m_nStateFlags & delayHide) && visible) {
        flags = SWP_HIDEWINDOW;
    } else if ((m_nStateFlags & delayShow) && !visible) {
        flags = SWP_SHOWWINDOW;
    }
    m_nStateFlags &= ~static_cast<UINT>(delayHide | delayShow);
    if (flags != 0) {
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return GetStyle();
}

LRESULT CControlBar::OnSizeParent(WPARAM /*wParam*/, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD style = ApplyDelayedShow();
    if ((style & WS_VISIBLE) == 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0) {
        return 0;
    }
    RECT& free = layout->rect;
    const bool horizontal = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const SIZE size = CalcFixedLayout(layout->bStretch, horizontal ? TRUE : FALSE);
    RECT bar = free;
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        bar.bottom = bar.top + size.cy;
        free.top = bar.bottom;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        bar.top = bar.bottom - size.cy;
        free.bottom = bar.top;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        bar.right = bar.left + size.cx;
        free.left = bar.right;
    } else {
        bar.left = bar.right - size.cx;
        free.right = bar.left;
    }
    SetWindowPos(nullptr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM /*lParam*/) {
    const DWORD style = ApplyDelayedShow();
    if ((style & WS_VISIBLE) == 0) {
        return 0;
    }
    if (CFrameWnd* target = GetParentFrame()) {
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    }
    return 0;
}

}  // namespace zr

// A control bar: a child of a frame laid along one of its edges (CBRS_TOP ...). The frame's
// layout (WM_SIZEPARENT) gives each visible bar its share of the client area. Showing or hiding
// a bar can wait for the next idle layout (DelayShow); on idle, a visible bar asks its frame's
// update handlers for the state of its commands.
#pragma once

#include "framework/CWnd.h"

namespace zr {

class CFrameWnd;

class CControlBar : public CWnd {
public:
    CControlBar() = default;

    BOOL IsControlBar() const override { return TRUE; }
    // The bar's CBRS_ styles (kept apart from the window style, whose low word is the control's).
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);

    // Shows or hides the bar at the next layout (or idle time).
    void DelayShow(BOOL show);
    // Whether the bar is, or is about to be, visible.
    BOOL IsVisible() const;

    // The bar's size along its edge: for a top or bottom bar, its height.
    virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Asks `target`'s update handlers for the state of the bar's commands.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    inline static const CRuntimeClass runtimeClass{"CControlBar", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // Applies a delayed show or hide; returns the window style afterwards.
    DWORD ApplyDelayedShow();

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_MESSAGE<&CControlBar::OnSizeParent>(WM_SIZEPARENT),
        ON_MESSAGE<&CControlBar::OnIdleUpdateCmdUI>(WM_IDLEUPDATECMDUI),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    enum StateFlags : UINT { delayHide = 0x1, delayShow = 0x2 };

    DWORD m_dwStyle = 0;
    UINT m_nStateFlags = 0;
    int m_cxLeftBorder = 0;
    int m_cyTopBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyBottomBorder = 0;
};

}  // namespace zr

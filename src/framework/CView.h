// A view: the window inside a frame that shows a document. It gets its first update from
// WM_INITIALUPDATE, routes commands to itself and then to its document, and deletes itself
// when its window is gone.
#pragma once

#include "framework/CWnd.h"

namespace zr {

class CDocument;
class CFrameWnd;

class CView : public CWnd {
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    // The document changed; by default the view repaints.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactivateView);
    virtual void OnActivateFrame(UINT /*state*/, CFrameWnd* /*frame*/) {}
    virtual void OnDraw(HDC /*dc*/) {}

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The view first, then its document.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    void PostNcDestroy() override;

    inline static const CRuntimeClass runtimeClass{"CView", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    int OnCreate(CREATESTRUCTA* cs);
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CView::OnCreate>(),
        ON_WM_DESTROY<&CView::OnDestroy>(),
        ON_WM_PAINT<&CView::OnPaint>(),
        ON_MESSAGE<&CView::OnInitialUpdateMessage>(WM_INITIALUPDATE),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    CDocument* m_pDocument = nullptr;

    friend class CDocument;
};

}  // namespace zr

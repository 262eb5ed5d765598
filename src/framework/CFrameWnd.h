// A frame window: the top-level window around a view and its control bars. It creates its view
// from the creation context, lays out its bars and gives the rest of its client area to the
// view (at once, or at the next idle time), translates its accelerators, routes commands to the
// active view (and its document) first, then itself, then the application, and closes through
// its document.
#pragma once

#include <string>
#include <vector>

#include "framework/CWnd.h"

namespace zr {

class CControlBar;
class CDocument;
class CView;

// What WM_SIZEPARENT carries to each control bar: the part of the frame's client area still
// free, which the bar takes its share of.
struct AFX_SIZEPARENTPARAMS {
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;

    // Creates the frame from resource `resourceId`: its title (the string's first line), its
    // menu and its accelerator table; the context says which view to create in it.
    virtual BOOL LoadFrame(UINT resourceId,
                           DWORD defaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent = nullptr, LPCSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    using CWnd::Create;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL IsFrameWnd() const override { return TRUE; }

    // --- Views and documents -----------------------------------------------------------------
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument() const;
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // WM_INITIALUPDATE to the views, then the frame shown (the first frame with the
    // application's m_nCmdShow).
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    virtual void ActivateFrame(int showCommand = -1);

    // --- Control bars and layout ---------------------------------------------------------------
    // Lays the bars out and gives the remaining client area to the view.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Asks for RecalcLayout at the next idle time.
    void DelayRecalcLayout(BOOL notify = TRUE);
    // Shows or hides the bar: at once, or (with `delay`) at the next idle layout.
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;

    // --- Status text (this library's frames have no status bar: the text is kept) -----------
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    const std::string& GetMessageText() const { return m_strMessageText; }

    // --- Commands ------------------------------------------------------------------------------
    BOOL LoadAccelTable(UINT id);
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }
    HACCEL m_hAccelTable = nullptr;  // translated by PreTranslateMessage
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    // Disables the frame and the windows it owns while a hosted control is modal.
    void BeginModalState() override;
    void EndModalState() override;

    void PostNcDestroy() override;

    inline static const CRuntimeClass runtimeClass{"CFrameWnd", &CWnd::runtimeClass,
                                                   &CreateObjectOf<CFrameWnd>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    virtual BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context);
    int OnCreate(CREATESTRUCTA* cs);
    // The document may refuse; the main frame hides the application and closes the documents
    // (which destroys the frame); another frame is destroyed.
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void RepositionBars(UINT firstId, UINT lastId, UINT leftOverId);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CFrameWnd::OnCreate>(),
        ON_WM_CLOSE<&CFrameWnd::OnClose>(),
        ON_WM_SIZE<&CFrameWnd::OnSize>(),
        ON_MESSAGE<&CFrameWnd::OnSetMessageString>(WM_SETMESSAGESTRING),
        ON_MESSAGE<&CFrameWnd::OnIdleUpdateCmdUI>(WM_IDLEUPDATECMDUI),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    enum IdleFlags : UINT { idleLayout = 0x2, idleNotify = 0x4 };

    CView* m_pViewActive = nullptr;
    UINT m_nIDHelp = 0;
    UINT m_nIdleFlags = 0;
    UINT m_nIDLastMessage = 0;
    std::string m_strMessageText;
    std::string m_strTitle;
    BOOL m_bInRecalcLayout = FALSE;
    int m_cModalStack = 0;
    std::vector<HWND> m_modalDisabled;
};

}  // namespace zr

#include "framework/CFrameWnd.h"

#include "framework/AfxLoadString.h"
#include "framework/AfxState.h"
#include "framework/AfxWndClass.h"
#include "framework/CControlBar.h"
#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"

namespace zr {
namespace {

// Whether `hwnd` is `ancestor` or lies below it through parents and owners.
bool IsDescendantOrOwned(HWND ancestor, HWND hwnd) {
    for (; hwnd != nullptr; hwnd = GetParent(hwnd)) {
        if (hwnd == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD defaultStyle, CWnd* parent,
                          CCreateContext* context) {
    m_nIDHelp = resourceId;
    std::string title = AfxLoadString(resourceId);
    if (const std::size_t lineBreak = title.find('\n'); lineBreak != std::string::npos) {
        title.erase(lineBreak);
    }
    if (!AfxRegisterLibraryClass(kAfxFrameOrViewClass)) {
        return FALSE;
    }
    const RECT defaultRect{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
    if (!Create(kAfxFrameOrViewClass, title.c_str(), defaultStyle, defaultRect, parent,
                MAKEINTRESOURCEA(static_cast<WORD>(resourceId)), 0, context)) {
        return FALSE;  // the frame has already destroyed itself
    }
    LoadAccelTable(resourceId);
    if (context == nullptr) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    }
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = nullptr;
    if (menuName != nullptr) {
        menu = LoadMenuA(AfxGetResourceHandle(), menuName);
    }
    m_strTitle = windowName != nullptr ? windowName : "";
    // The default rectangle lets the system choose both position and size.
    const bool systemChooses = rect.left == CW_USEDEFAULT;
    const int width = systemChooses ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = systemChooses ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(exStyle, className, windowName, style, rect.left, rect.top, width, height,
                  parent != nullptr ? parent->m_hWnd : nullptr, menu, context)) {
        if (menu != nullptr && IsMenu(menu)) {
            DestroyMenu(menu);
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!AfxUseLibraryClass(cs, kAfxFrameOrViewClass)) {
        return FALSE;
    }
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// --- Views and documents
// ---------------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* previous = m_pViewActive;
    if (view == previous) {
        return;
    }
    m_pViewActive = view;
    if (notify && previous != nullptr) {
        previous->OnActivateView(FALSE, view, previous);
    }
    if (notify && view != nullptr) {
        view->OnActivateView(TRUE, view, previous);
    }
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (context == nullptr || context->m_pNewViewClass == nullptr) {
        return nullptr;
    }
    auto* view = dynamic_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
    if (view == nullptr) {
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, RECT{0, 0, 0, 0}, this, id, context)) {
        return nullptr;  // the view deleted itself when its window went
    }
    // The view brings its own edge.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE) {
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    }
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible) {
    CView* view = nullptr;
    if (GetActiveView() == nullptr) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane != nullptr && pane->IsKindOf(RUNTIME_CLASS<CView>())) {
            view = static_cast<CView*>(pane);
            SetActiveView(view, FALSE);
        }
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (view != nullptr) {
            view->OnActivateFrame(WA_INACTIVE, this);
        }
        int showCommand = -1;
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == this) {
            // The program's first frame shows as the program was asked to start.
            showCommand = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(showCommand);
        if (view != nullptr) {
            view->OnActivateView(TRUE, view, view);
        }
    }
    (void)document;
}

void CFrameWnd::ActivateFrame(int showCommand) {
    if (showCommand == -1) {
        if (!IsWindowVisible()) {
            showCommand = SW_SHOWNORMAL;
        } else if (IsIconic()) {
            showCommand = SW_RESTORE;
        }
    }
    const bool activates = showCommand != SW_HIDE && showCommand != SW_MINIMIZE &&
                           showCommand != SW_SHOWMINNOACTIVE && showCommand != SW_SHOWNA &&
                           showCommand != SW_SHOWNOACTIVATE;
    if (showCommand != -1) {
        ShowWindow(showCommand);
    }
    if (activates) {
        BringWindowToTop();
    }
}

// --- Control bars and layout ---------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL /*notify*/) {
    if (m_bInRecalcLayout || m_hWnd == nullptr) {
        return;
    }
    m_bInRecalcLayout = TRUE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::RepositionBars(UINT firstId, UINT lastId, UINT leftOverId) {
    AFX_SIZEPARENTPARAMS layout{};
    GetClientRect(&layout.rect);
    layout.bStretch = TRUE;
    HWND leftOver = nullptr;
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::zr::GetDlgCtrlID(child));
        if (id == leftOverId) {
            leftOver = child;
        } else if (id >= firstId && id <= lastId) {
            SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
        }
    }
    if (leftOver != nullptr) {
        const RECT& rect = layout.rect;
        ::zr::SetWindowPos(leftOver, nullptr, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CFrameWnd::DelayRecalcLayout(BOOL notify) {
    m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0u);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
    if (bar == nullptr) {
        return;
    }
    if (delay) {
        bar->DelayShow(show);
        DelayRecalcLayout();
        return;
    }
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // Clears any delayed change that would undo this one.
    bar->DelayShow(show);
    RecalcLayout(FALSE);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    CWnd* wnd = GetDescendantWindow(static_cast<int>(id), TRUE);
    return wnd != nullptr && wnd->IsControlBar() ? static_cast<CControlBar*>(wnd) : nullptr;
}

// --- Status text
// -----------------------------------------------------------------------------------

void CFrameWnd::SetMessageText(LPCSTR text) {
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CFrameWnd::SetMessageText(UINT id) {
    SendMessage(WM_SETMESSAGESTRING, id, 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    const UINT previous = m_nIDLastMessage;
    if (lParam != 0) {
        m_strMessageText = reinterpret_cast<LPCSTR>(lParam);
        m_nIDLastMessage = 0;
    } else {
        // A command's text is the first line of its string.
        std::string text = AfxLoadString(static_cast<UINT>(wParam));
        if (const std::size_t lineBreak = text.find('\n'); lineBreak != std::string::npos) {
            text.erase(lineBreak);
        }
        m_strMessageText = text;
        m_nIDLastMessage = static_cast<UINT>(wParam);
    }
    return static_cast<LRESULT>(previous);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout((m_nIdleFlags & idleNotify) != 0 ? TRUE : FALSE);
        UpdateWindow();
    }
    m_nIdleFlags = 0;
    return 0;
}

// --- Commands
// ----------------------------------------------------------------------------------------

BOOL CFrameWnd::LoadAccelTable(UINT id) {
    m_hAccelTable =
        LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id)));
    return m_hAccelTable != nullptr ? TRUE : FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) {
        return TRUE;
    }
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable != nullptr) {
        return TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) != 0 ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (CView* view = GetActiveView();
        view != nullptr && view->OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo) ? TRUE : FALSE;
}

void CFrameWnd::BeginModalState() {
    if (++m_cModalStack > 1) {
        return;
    }
    const CWnd* top = GetTopLevelParent();
    const HWND topHwnd = top != nullptr ? top->m_hWnd : m_hWnd;
    struct Search {
        HWND top;
        std::vector<HWND> found;
    } search{topHwnd, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            if (::zr::IsWindowEnabled(hwnd) && CWnd::FromHandlePermanent(hwnd) != nullptr &&
                IsDescendantOrOwned(s.top, hwnd)) {
                s.found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (const HWND hwnd : search.found) {
        ::zr::EnableWindow(hwnd, FALSE);
    }
    m_modalDisabled = std::move(search.found);
}

void CFrameWnd::EndModalState() {
    if (m_cModalStack == 0 || --m_cModalStack > 0) {
        return;
    }
    for (const HWND hwnd : m_modalDisabled) {
        if (IsWindow(hwnd)) {
            ::zr::EnableWindow(hwnd, TRUE);
        }
    }
    m_modalDisabled.clear();
}

void CFrameWnd::PostNcDestroy() {
    // Frames live on the heap; the window's end is the object's.
    delete this;
}

// --- Message handlers
// -------------------------------------------------------------------------------

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTA* /*cs*/, CCreateContext* context) {
    if (context != nullptr && context->m_pNewViewClass != nullptr) {
        if (CreateView(context, AFX_IDW_PANE_FIRST) == nullptr) {
            return FALSE;
        }
    }
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCTA* cs) {
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) {
        return -1;
    }
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

void CFrameWnd::OnClose() {
    CDocument* document = GetActiveDocument();
    if (document != nullptr && !document->CanCloseFrame(this)) {
        return;  // the document refused
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (document == nullptr && !app->SaveAllModified()) {
            return;
        }
        // The application's window goes out of sight before its documents close.
        app->HideApplication();
        app->CloseAllDocuments(FALSE);
        if (app->m_pMainWnd == nullptr) {
            // Closing the documents destroyed this frame (and this object): the loop ends.
            PostQuitMessage(0);
            return;
        }
        if (!AfxOleCanExitApp()) {
            return;  // objects that others still use keep the application running
        }
    }
    if (document != nullptr && document->m_bAutoDelete) {
        // The last frame of its document closes the document, which destroys the frame.
        bool otherFrame = false;
        for (CView* view : document->GetViews()) {
            if (view->GetParentFrame() != this) {
                otherFrame = true;
                break;
            }
        }
        if (!otherFrame) {
            document->OnCloseDocument();
            return;
        }
        document->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

}  // namespace zr

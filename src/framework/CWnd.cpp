#include "framework/CWnd.h"

#include "framework/AfxState.h"
#include "framework/AfxWndClass.h"
#include "framework/CCmdUI.h"
#include "framework/CException.h"
#include "framework/COleControlContainer.h"
#include "framework/CWinThread.h"

namespace zr {

CWnd* AfxWndFromHandle(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        // An object that goes before its window takes the window with it.
        ::zr::DestroyWindow(m_hWnd);
    }
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        AfxGetThreadState().m_handleMap.RemoveHandle(m_hWnd);
    }
    m_pCtrlCont.reset();
}

// --- The handle map ------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(HWND hwnd) {
    return AfxGetThreadState().m_handleMap.FromHandle(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return AfxGetThreadState().m_handleMap.LookupPermanent(hwnd);
}

void CWnd::DeleteTempMap() {
    AfxGetThreadState().m_handleMap.DeleteTemp();
}

BOOL CWnd::Attach(HWND hwnd) {
    if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) {
        return FALSE;
    }
    CHandleMap& map = AfxGetThreadState().m_handleMap;
    map.RemoveHandle(hwnd);
    map.SetPermanent(hwnd, *this);
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hwnd = m_hWnd;
    if (hwnd != nullptr && FromHandlePermanent(hwnd) == this) {
        AfxGetThreadState().m_handleMap.RemoveHandle(hwnd);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) {
        return FALSE;
    }
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous == nullptr) {
        Detach();
        return FALSE;
    }
    if (previous != &AfxWndProc) {
        m_pfnSuper = previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr) {
        return FALSE;
    }
    const HWND control = ::zr::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control != nullptr ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    if (m_pfnSuper != nullptr) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

// --- Creation and destruction
// ---------------------------------------------------------------------

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, CCreateContext* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent != nullptr ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    // A window of one of the library's classes meets its object at its very first message
    // (AfxWndProc takes the object waiting here); a window of another class (a system control)
    // is subclassed as soon as it exists.
    const bool libraryClass = AfxIsLibraryWndClass(cs.hInstance, cs.lpszClass);
    AFX_THREAD_STATE& state = AfxGetThreadState();
    if (libraryClass) {
        state.m_pWndInit = this;
    }
    const HWND hwnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                      static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                      cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    bool attached = libraryClass && state.m_pWndInit != this;
    if (state.m_pWndInit == this) {
        state.m_pWndInit = nullptr;
    }
    if (hwnd != nullptr && !libraryClass) {
        attached = SubclassWindow(hwnd) != FALSE;
    }
    if (hwnd == nullptr) {
        // A window that was attached has already been destroyed and PostNcDestroy has run
        // (the object may be gone); one that never got a message is cleaned up here.
        if (!attached) {
            PostNcDestroy();
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    return AfxUseLibraryClass(cs, kAfxWndClass);
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const HWND hwnd = m_hWnd;
    const bool permanent = FromHandlePermanent(hwnd) == this;
    const BOOL result = ::zr::DestroyWindow(hwnd);
    // A permanent object was forgotten (and may be gone) during WM_NCDESTROY; a borrowing one
    // lets go of the handle here.
    if (!permanent) {
        m_hWnd = nullptr;
    }
    return result;
}

// --- Messages ------------------------------------------------------------------------------------

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE& state = AfxGetThreadState();
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr) {
        if (state.m_pWndInit == nullptr) {
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        wnd = state.m_pWndInit;
        state.m_pWndInit = nullptr;
        wnd->Attach(hwnd);
    }
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE& state = AfxGetThreadState();
    const MSG outer = state.m_lastSentMsg;
    state.m_lastSentMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException& exception) {
        result = AfxProcessWndProcException(exception, state.m_lastSentMsg);
    }
    state.m_lastSentMsg = outer;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT notifyResult = 0;
        if (header != nullptr && header->hwndFrom != nullptr &&
            OnNotify(wParam, lParam, &notifyResult)) {
            *result = notifyResult;
            return TRUE;
        }
        return FALSE;
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = map->pBaseMap) {
        for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
            if (entry.nMessage != message || entry.nCode != 0 || entry.nID != 0 ||
                entry.pfn == nullptr) {
                continue;
            }
            AFX_MSGCALL call;
            call.message = message;
            call.wParam = wParam;
            call.lParam = lParam;
            entry.pfn(*this, call);
            *result = call.result;
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& current = AfxGetThreadState().m_lastSentMsg;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    const CWnd* source = control != nullptr ? FromHandlePermanent(control) : nullptr;
    if (control == nullptr || (source != nullptr && source->IsControlBar())) {
        // A menu, an accelerator or a toolbar button: its update handler is asked first, and a
        // command it reports disabled is dropped.
        if (id == 0) {
            return FALSE;
        }
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) {
            return TRUE;
        }
        code = CN_COMMAND;
    } else {
        // A control's notification goes to the control itself first.
        if (ReflectLastMsg(control)) {
            return TRUE;
        }
        if (id == 0) {
            return FALSE;
        }
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM /*wParam*/, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(header->hwndFrom, result)) {
        return TRUE;
    }
    AFX_NOTIFY notify{result, header};
    const int code = static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), code, &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                         LRESULT* /*result*/) {
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* control = FromHandlePermanent(child);
    if (control == nullptr) {
        return FALSE;
    }
    const MSG& current = AfxGetThreadState().m_lastSentMsg;
    return control->OnChildNotify(current.message, current.wParam, current.lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG* /*msg*/) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::zr::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(msg)) {
            return TRUE;
        }
        if (hwnd == stop) {
            break;
        }
    }
    return FALSE;
}

// --- Default handlers ----------------------------------------------------------------------------

int CWnd::OnCreate(CREATESTRUCTA* /*cs*/) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnNcDestroy() {
    // The main window's destruction ends the message loop.
    CWinThread* thread = AfxGetThread();
    if (thread != nullptr && thread->m_pMainWnd == this) {
        PostQuitMessage(0);
        thread->m_pMainWnd = nullptr;
    }
    // The site belongs to the hosting window's container, which goes with the hosting window.
    m_pCtrlSite = nullptr;
    m_pCtrlCont.reset();

    // Default processing first, then the window goes back to its own procedure and the object
    // lets go of it.
    Default();
    if (m_pfnSuper != nullptr &&
        GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc)) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnPaint() {
    Default();
}

void CWnd::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/) {
    Default();
}

void CWnd::OnTimer(UINT_PTR /*id*/) {
    Default();
}

void CWnd::OnContextMenu(CWnd* /*wnd*/, POINT /*point*/) {
    Default();
}

void CWnd::OnDrawItem(int /*id*/, DRAWITEMSTRUCT* item) {
    if (item != nullptr && item->CtlType != ODT_MENU && ReflectLastMsg(item->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnLButtonDown(UINT /*flags*/, POINT /*point*/) {
    Default();
}

void CWnd::OnKeyDown(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) {
    Default();
}

}  // namespace zr

// A window object: one window handle and the window's message map. The library keeps a map from
// handles to objects (per thread), attaches an object to its window at the window's first
// message, hands every message to WindowProc -> OnWndMsg (the message map; WM_COMMAND to
// OnCommand and command routing; WM_NOTIFY; owner-draw messages reflected to the control) ->
// DefWindowProc, and forgets the object when the window is gone (PostNcDestroy).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "framework/CCmdTarget.h"
#include "platform/User.h"

namespace zr {

struct CCreateContext;
class CFrameWnd;
class COleControlContainer;
class COleControlSite;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // --- The handle map -----------------------------------------------------------------------
    // The window's object: its own, else a temporary one that lives until the next idle time.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    static void DeleteTempMap();
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Makes an existing window this object's: its messages pass through this object's map
    // first, then to the window's own procedure.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // --- Creation and destruction --------------------------------------------------------------
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    // Adjusts the creation parameters; false stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Called after the window is gone; windows that live on the heap delete themselves here.
    virtual void PostNcDestroy() {}

    // --- Messages --------------------------------------------------------------------------------
    // Sees a message before it is dispatched; true keeps it from being dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers `msg` to the PreTranslateMessage of its window and each parent up to `stop`.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message its parent reflects back to this control (owner drawing); true when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The default processing of the message being handled.
    LRESULT Default();

    virtual BOOL IsFrameWnd() const { return FALSE; }
    // A control bar's button clicks are commands like a menu's.
    virtual BOOL IsControlBar() const { return FALSE; }
    // Disables and enables the window's user interface around a modal step of a hosted control.
    virtual void BeginModalState() {}
    virtual void EndModalState() {}

    // --- Hosted controls ---------------------------------------------------------------------
    // Creates the control of class `clsid` as this object's window, a child of `parent`, through
    // the installed control-container manager.
    BOOL CreateControl(const CLSID& clsid, LPCSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id);
    COleControlSite* GetControlSite() const { return m_pCtrlSite; }
    // The hosted control's dispatch object, or null when this window hosts none.
    engine::Dispatch* GetControlUnknown() const;
    // Calls a member of the hosted control by dispatch id (a method, or a property get or put);
    // throws COleException when the control refuses or this window hosts none.
    void InvokeHelper(engine::DISPID id, WORD flags, std::span<const engine::Variant> arguments,
                      engine::Variant* result);
    // An ambient property asked for by a control hosted in this window; true when answered.
    virtual BOOL OnAmbientProperty(COleControlSite* site, engine::DISPID id,
                                   engine::Variant* value);

    // --- Thin wrappers: each forwards one call for this window ---------------------------------
    BOOL ShowWindow(int command);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL CloseWindow();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(LPCSTR text);
    std::string GetWindowText() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes and adds style bits; with `flags`, the frame is recalculated (SetWindowPos).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    HMENU GetMenu() const;
    BOOL IsChild(const CWnd* wnd) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    void UpdateWindow();
    void Invalidate(BOOL erase = TRUE);
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CWnd* SetFocus();
    BOOL SetForegroundWindow();
    BOOL BringWindowToTop();
    // A box owned by this window; without a caption, the application's name.
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // --- The window tree ---------------------------------------------------------------------
    CWnd* GetTopLevelParent() const;
    // The nearest frame window above this window (or the top-level one), or null.
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    // The descendant with this control id, searched breadth first, or null.
    CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
    // Sends the message to every child (and, when `deep`, every descendant) window; with
    // `onlyPermanent`, only to windows that have their own object.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL deep = TRUE, BOOL onlyPermanent = FALSE) const;
    // Centres the window over its owner (or `alternate`, or the desktop).
    void CenterWindow(CWnd* alternate = nullptr);

    HWND m_hWnd = nullptr;

    inline static const CRuntimeClass runtimeClass{"CWnd", &CCmdTarget::runtimeClass,
                                                   &CreateObjectOf<CWnd>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // The default handlers: each hands its message to the default processing.
    int OnCreate(CREATESTRUCTA* cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnContextMenu(CWnd* wnd, POINT point);
    // Reflects the message to the owner-drawn control, whose DrawItem draws it.
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnLButtonDown(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);

    // Sends the message being handled to `child`'s OnChildNotify.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_NCDESTROY<&CWnd::OnNcDestroy>(),
        ON_WM_DRAWITEM<&CWnd::OnDrawItem>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CCmdTarget::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    WNDPROC m_pfnSuper = nullptr;                       // a subclassed window's own procedure
    std::unique_ptr<COleControlContainer> m_pCtrlCont;  // the controls hosted in this window
    COleControlSite* m_pCtrlSite = nullptr;             // the site of the control this window is

    friend class COleControlContainer;
    friend class COleControlSite;
    friend LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// The procedure of every window class the library registers, and of every window it subclasses.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers one message to a window object: keeps it as the message being handled and catches a
// class-library exception that escapes the handler (the thread's ProcessWndProcException
// reports it and gives the answer).
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace zr

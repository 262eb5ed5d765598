// The system's hosted-browser view: a form view whose client area is the engine control. It
// gives the control the system's own site, answers the engine's ambient properties, turns the
// engine's events into virtual operations with single-byte text, routes the print, edit, find,
// view-source and options commands to the engine, and logs every navigation error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/WebBrowser.h"
#include "engine/WebBrowserEvents.h"
#include "framework/CFormView.h"
#include "framework/ControlEvent.h"

namespace zr {

class CHtmlOccManager;
class CHtmlControlSite;

namespace engine {
class HtmlDocument;
}

// The engine's own commands on the document (besides print and the edit commands).
inline constexpr UINT ID_VIEW_SOURCE = 2139;
inline constexpr UINT ID_INTERNET_OPTIONS = 2135;
inline constexpr UINT ID_EDIT_FIND = 67;

// "HRESULT 0x800c0005" for an engine failure (from 0x800C0002 up, taken as unsigned), else
// "HTTP 404" with the signed value.
std::string NavigateErrorStatusText(LONG statusCode);

class CHtmlViewEx : public CFormView {
public:
    // No template; asks the platform for the engine's user agent.
    CHtmlViewEx();
    ~CHtmlViewEx() override;

    // Creates the view window, installs the view's control manager and creates the engine
    // control over the client area. On failure the windows made are destroyed again (and with
    // them the view object) and the result is false.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;

    // Navigates the engine. With post bytes and a length of 0, the bytes are read up to their
    // first zero byte. Nothing without an engine.
    void Navigate(LPCSTR url, DWORD flags = 0, LPCSTR targetFrame = nullptr,
                  LPCSTR headers = nullptr, const void* postData = nullptr, DWORD postLength = 0);
    void Navigate2(LPCSTR url, DWORD flags, const std::vector<BYTE>& postData, LPCSTR targetFrame,
                   LPCSTR headers);
    std::shared_ptr<engine::HtmlDocument> GetHtmlDocument() const;
    // The previous page; nothing without an engine or an earlier page.
    void GoBack();
    // Sets or clears DOCHOSTUIFLAG_NO3DBORDER in the site's host flags.
    void SetNo3DBorder(bool noBorder);
    void SetCustomContextMenu(bool custom);
    // Offers key messages to the engine control before they are dispatched (Tab between its
    // fields, its own shortcuts), as a hosted control expects of its container.
    BOOL PreTranslateMessage(MSG* msg) override;

    engine::WebBrowser* GetBrowser() const { return m_pBrowserApp; }
    // The site of the engine control, or null before Create succeeded.
    CHtmlControlSite* GetHtmlControlSite() const;
    // The engine control's window, or null.
    HWND BrowserControlWindow() const { return m_wndBrowser.m_hWnd; }

    // The engine's events, with single-byte text. The base versions do nothing unless said.
    virtual void OnNavigateComplete2(const std::string& url);
    // `postData` holds the body followed by one added zero byte, or nothing without a body.
    virtual void OnBeforeNavigate2(const std::string& url, DWORD flags,
                                   const std::string& targetFrame,
                                   const std::vector<BYTE>& postData, const std::string& headers,
                                   BOOL* cancel);
    // Shows the text in the parent frame's message line.
    virtual void OnStatusTextChange(const std::string& text);
    virtual void OnProgressChange(LONG progress, LONG progressMax);
    virtual void OnCommandStateChange(LONG command, BOOL enabled);
    virtual void OnDownloadBegin();
    virtual void OnDownloadComplete();
    virtual void OnTitleChange(const std::string& title);
    virtual void OnPropertyChange(const std::string& property);
    virtual void OnNewWindow2(std::shared_ptr<engine::Dispatch>* browser, BOOL* cancel);
    virtual void OnDocumentComplete(const std::string& url);
    virtual void OnQuit();
    virtual void OnVisible(BOOL visible);
    virtual void OnWindowClosing(BOOL isChildWindow, BOOL* cancel);

    // The commands routed to the engine.
    virtual void OnFilePrint();
    virtual void OnViewSource();
    virtual void OnInternetOptions();
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    virtual void OnFind();

    BOOL OnAmbientProperty(COleControlSite* site, engine::DISPID id,
                           engine::Variant* value) override;
    void BeginModalState() override;
    void EndModalState() override;

    // The engine's default user agent, or "" when the platform cannot report one (the
    // system's own prefix then still names it to the server).
    std::string m_strDefaultUserAgent;

    inline static const CRuntimeClass runtimeClass{"CHtmlViewEx", &CFormView::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    // Logs "<url> returned <status>"; the engine's error page follows.
    void OnNavigateError(const std::string& url, LONG statusCode);

    // A command of the document's command target, with default options and no arguments.
    void ExecDocumentCommand(const GUID* group, DWORD commandId);
    // An edit command of the engine, without prompting.
    void ExecEditCommand(DWORD commandId);

    // The event adapters.
    void BeforeNavigate2(AFX_EVENT& event);
    void NavigateComplete2(AFX_EVENT& event);
    void DocumentComplete(AFX_EVENT& event);
    void NavigateErrorEvent(AFX_EVENT& event);
    void StatusTextChangeEvent(AFX_EVENT& event);
    void ProgressChangeEvent(AFX_EVENT& event);
    void CommandStateChangeEvent(AFX_EVENT& event);
    void DownloadBeginEvent(AFX_EVENT& event);
    void DownloadCompleteEvent(AFX_EVENT& event);
    void TitleChangeEvent(AFX_EVENT& event);
    void PropertyChangeEvent(AFX_EVENT& event);
    void NewWindow2Event(AFX_EVENT& event);
    void QuitEvent(AFX_EVENT& event);
    void VisibleEvent(AFX_EVENT& event);
    void WindowClosingEvent(AFX_EVENT& event);

    static constexpr UINT kBrowserId = AFX_IDW_PANE_FIRST;

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_SIZE<&CHtmlViewEx::OnSize>(),
        ON_WM_PAINT<&CHtmlViewEx::OnPaint>(),
        ON_WM_DESTROY<&CHtmlViewEx::OnDestroy>(),
        ON_COMMAND<&CHtmlViewEx::OnFilePrint>(ID_FILE_PRINT),
        ON_COMMAND<&CHtmlViewEx::OnViewSource>(ID_VIEW_SOURCE),
        ON_COMMAND<&CHtmlViewEx::OnInternetOptions>(ID_INTERNET_OPTIONS),
        ON_COMMAND<&CHtmlViewEx::OnEditCut>(ID_EDIT_CUT),
        ON_COMMAND<&CHtmlViewEx::OnEditCopy>(ID_EDIT_COPY),
        ON_COMMAND<&CHtmlViewEx::OnEditPaste>(ID_EDIT_PASTE),
        ON_COMMAND<&CHtmlViewEx::OnEditSelectAll>(ID_EDIT_SELECT_ALL),
        ON_COMMAND<&CHtmlViewEx::OnFind>(ID_EDIT_FIND),
        ON_EVENT<&CHtmlViewEx::StatusTextChangeEvent>(kBrowserId, engine::DISPID_STATUSTEXTCHANGE),
        ON_EVENT<&CHtmlViewEx::DownloadCompleteEvent>(kBrowserId, engine::DISPID_DOWNLOADCOMPLETE),
        ON_EVENT<&CHtmlViewEx::CommandStateChangeEvent>(kBrowserId,
                                                        engine::DISPID_COMMANDSTATECHANGE),
        ON_EVENT<&CHtmlViewEx::DownloadBeginEvent>(kBrowserId, engine::DISPID_DOWNLOADBEGIN),
        ON_EVENT<&CHtmlViewEx::ProgressChangeEvent>(kBrowserId, engine::DISPID_PROGRESSCHANGE),
        ON_EVENT<&CHtmlViewEx::PropertyChangeEvent>(kBrowserId, engine::DISPID_PROPERTYCHANGE),
        ON_EVENT<&CHtmlViewEx::TitleChangeEvent>(kBrowserId, engine::DISPID_TITLECHANGE),
        ON_EVENT<&CHtmlViewEx::BeforeNavigate2>(kBrowserId, engine::DISPID_BEFORENAVIGATE2),
        ON_EVENT<&CHtmlViewEx::NewWindow2Event>(kBrowserId, engine::DISPID_NEWWINDOW2),
        ON_EVENT<&CHtmlViewEx::NavigateComplete2>(kBrowserId, engine::DISPID_NAVIGATECOMPLETE2),
        ON_EVENT<&CHtmlViewEx::QuitEvent>(kBrowserId, engine::DISPID_ONQUIT),
        ON_EVENT<&CHtmlViewEx::VisibleEvent>(kBrowserId, engine::DISPID_ONVISIBLE),
        ON_EVENT<&CHtmlViewEx::DocumentComplete>(kBrowserId, engine::DISPID_DOCUMENTCOMPLETE),
        ON_EVENT<&CHtmlViewEx::WindowClosingEvent>(kBrowserId, engine::DISPID_WINDOWCLOSING),
        ON_EVENT<&CHtmlViewEx::NavigateErrorEvent>(kBrowserId, engine::DISPID_NAVIGATEERROR),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFormView::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

protected:
    std::unique_ptr<CHtmlOccManager> m_pOccManager;
    engine::WebBrowser* m_pBrowserApp = nullptr;  // owned by the control's site; null when gone
    CWnd m_wndBrowser;
};

}  // namespace zr

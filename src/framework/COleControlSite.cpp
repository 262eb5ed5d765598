#include "framework/COleControlSite.h"

#include "engine/AmbientProperties.h"
#include "engine/BrowserFactory.h"
#include "framework/AfxRes.h"
#include "framework/CException.h"
#include "framework/COleControlContainer.h"
#include "framework/CWinThread.h"
#include "framework/CWnd.h"

namespace zr {
namespace {

engine::Variant Text(const std::u16string& text) {
    return engine::Variant::String(text);
}

}  // namespace

COleControlSite::COleControlSite(COleControlContainer& container) : m_container(container) {}

COleControlSite::~COleControlSite() {
    // The window object lets go of the site if it still has the control's window.
    if (CWnd* control = CWnd::FromHandlePermanent(m_hWnd);
        control != nullptr && control == m_pWndCtrl && control->m_pCtrlSite == this) {
        control->m_pCtrlSite = nullptr;
    }
    m_pBrowser.reset();
}

BOOL COleControlSite::CreateControl(CWnd* control, const CLSID& clsid, LPCSTR /*windowName*/,
                                    DWORD style, const RECT& rect, UINT id) {
    if (!(clsid == CLSID_WebBrowser)) {
        return FALSE;
    }
    engine::BrowserCreation creation;
    creation.parent = m_container.m_wnd.m_hWnd;
    creation.rect = rect;
    creation.style = style;
    creation.controlId = id;
    creation.site = this;
    creation.events = this;
    m_pBrowser = engine::CreateBrowserControl(creation);
    if (m_pBrowser == nullptr) {
        return FALSE;
    }
    m_hWnd = m_pBrowser->window();
    m_nID = id;
    if (control != nullptr && m_hWnd != nullptr) {
        control->SubclassWindow(m_hWnd);
        control->m_pCtrlSite = this;
        m_pWndCtrl = control;
    }
    return TRUE;
}

bool COleControlSite::OnAmbientProperty(engine::DISPID id, engine::Variant* value) {
    if (m_container.m_wnd.OnAmbientProperty(this, id, value)) {
        return true;
    }
    // The library's container answers that it runs the control for a user, not a designer.
    if (id == engine::DISPID_AMBIENT_USERMODE) {
        *value = engine::Variant::Bool(true);
        return true;
    }
    return false;
}

BOOL COleControlSite::FireEvent(engine::DISPID id, std::vector<AFX_EVENT_ARGUMENT> arguments) {
    AFX_EVENT event;
    event.m_dispid = id;
    event.m_arguments = std::move(arguments);
    CWnd& host = m_container.m_wnd;
    try {
        return host.OnCmdMsg(m_nID, CN_EVENT, &event, nullptr);
    } catch (CException& exception) {
        // The engine called us: a handler's failure must not unwind through it.
        const MSG msg{host.m_hWnd, WM_NULL, 0, 0, 0, {0, 0}};
        AfxProcessWndProcException(exception, msg);
        return TRUE;
    }
}

void COleControlSite::BeforeNavigate2(const std::shared_ptr<engine::Dispatch>& browser,
                                      const std::u16string& url, LONG flags,
                                      const std::u16string& targetFrameName,
                                      const std::vector<BYTE>& postData,
                                      const std::u16string& headers, bool& cancel) {
    FireEvent(engine::DISPID_BEFORENAVIGATE2,
              {engine::Variant::Object(browser), Text(url), engine::Variant::Int32(flags),
               Text(targetFrameName), &postData, Text(headers), &cancel});
}

void COleControlSite::NewWindow2(std::shared_ptr<engine::Dispatch>* browser, bool& cancel) {
    FireEvent(engine::DISPID_NEWWINDOW2, {browser, &cancel});
}

void COleControlSite::NavigateComplete2(const std::u16string& url) {
    FireEvent(engine::DISPID_NAVIGATECOMPLETE2, {Text(url)});
}

void COleControlSite::DocumentComplete(const std::u16string& url) {
    FireEvent(engine::DISPID_DOCUMENTCOMPLETE, {Text(url)});
}

void COleControlSite::NavigateError(const std::u16string& url, const std::u16string& frame,
                                    LONG statusCode, bool& cancel) {
    FireEvent(engine::DISPID_NAVIGATEERROR,
              {Text(url), Text(frame), engine::Variant::Int32(statusCode), &cancel});
}

void COleControlSite::StatusTextChange(const std::u16string& text) {
    FireEvent(engine::DISPID_STATUSTEXTCHANGE, {Text(text)});
}

void COleControlSite::TitleChange(const std::u16string& title) {
    FireEvent(engine::DISPID_TITLECHANGE, {Text(title)});
}

void COleControlSite::CommandStateChange(LONG command, bool enabled) {
    FireEvent(engine::DISPID_COMMANDSTATECHANGE,
              {engine::Variant::Int32(command), engine::Variant::Bool(enabled)});
}

void COleControlSite::ProgressChange(LONG progress, LONG progressMax) {
    FireEvent(engine::DISPID_PROGRESSCHANGE,
              {engine::Variant::Int32(progress), engine::Variant::Int32(progressMax)});
}

void COleControlSite::DownloadBegin() {
    FireEvent(engine::DISPID_DOWNLOADBEGIN, {});
}

void COleControlSite::DownloadComplete() {
    FireEvent(engine::DISPID_DOWNLOADCOMPLETE, {});
}

void COleControlSite::PropertyChange(const std::u16string& property) {
    FireEvent(engine::DISPID_PROPERTYCHANGE, {Text(property)});
}

void COleControlSite::WindowClosing(bool isChildWindow, bool& cancel) {
    FireEvent(engine::DISPID_WINDOWCLOSING, {engine::Variant::Bool(isChildWindow), &cancel});
}

void COleControlSite::OnQuit() {
    FireEvent(engine::DISPID_ONQUIT, {});
}

void COleControlSite::OnVisible(bool visible) {
    FireEvent(engine::DISPID_ONVISIBLE, {engine::Variant::Bool(visible)});
}

}  // namespace zr

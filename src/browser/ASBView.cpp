#include "browser/ASBView.h"

#include <cstring>

#include "app/ASBApp.h"
#include "app/PlatformProbes.h"
#include "bridge/ScriptBridge.h"
#include "browser/NavigationPolicy.h"
#include "browser/RequestHeaders.h"
#include "browser/ScriptConsole.h"
#include "common/FormatText.h"
#include "engine/AmbientProperties.h"
#include "framework/AfxMessageBox.h"
#include "framework/CCmdUI.h"
#include "framework/UrlParser.h"
#include "lockdown/ProcessImageLookup.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr LONG kMainViewDownloadControl =
    engine::DLCTL_DLIMAGES | engine::DLCTL_VIDEOS | engine::DLCTL_BGSOUNDS;

}  // namespace

CASBView::CASBView() : m_pImageLookup(std::make_unique<ProcessImageLookup>()) {}

CASBView::~CASBView() {
    StopProcessWatch(ProcessWatchTimer);
    // The application must not keep a view that is gone (the keyboard filter and the process
    // watch reach the view through it).
    if (CASBApp* app = CASBApp::Current(); app != nullptr && app->mainView == this) {
        app->mainView = nullptr;
    }
}

RequestHeaderContext CASBView::HeaderContext() const {
    RequestHeaderContext context;
    context.launchHost = m_strLaunchHost;
    context.fileVersion = GetFileVersionText();
    context.defaultUserAgent = m_strDefaultUserAgent;
    if (const CASBApp* app = CASBApp::Current()) {
        context.fromLaunchFile = app->fromLaunchFile;
        context.engineVersion = app->ieVersion;
        context.securityCodeMode = app->securityCodeMode;
        context.hmacKey = app->hmacKey;
    }
    return context;
}

void CASBView::NavigateToStart() {
    const CASBApp* app = CASBApp::Current();
    const std::string url = app != nullptr ? app->targetUrl : std::string();
    DWORD serviceType = 0;
    std::string server;
    std::string object;
    INTERNET_PORT port = 0;
    if (AfxParseURL(url, serviceType, server, object, port)) {
        m_strLaunchHost = server;
    }
    std::string headers;
    AddRequestHeaders(headers, url);
    Navigate(url.c_str(), 0, nullptr, headers.c_str(), nullptr, 0);
}

bool CASBView::AddRequestHeaders(std::string& headers, const std::string& url) {
    const RequestHeaderResult result =
        AppendRequestHeaders(headers, url, HeaderContext(), CurrentRequestTime());
    if (!result.securityCodeFailure.empty()) {
        if (const CASBApp* app = CASBApp::Current()) {
            app->WriteLog(
                FormatText("Security code left out: %s", result.securityCodeFailure.c_str()),
                LogStamp::UtcTime);
        }
    }
    return result.appended;
}

void CASBView::ReloadLastNavigation() {
    if (m_strLastURL == m_strLastPostedURL) {
        // The page's own header text goes again (a multipart body is unreadable without its
        // Content-Type and boundary); the five lines are added afresh by the re-issue.
        Navigate2(m_strLastURL.c_str(), m_dwLastNavigateFlags, m_baLastPostData,
                  m_strLastTargetFrame.c_str(), m_strLastPageHeaders.c_str());
        return;
    }
    // The body was sent elsewhere: it goes to no other address, least of all another server's.
    Navigate2(m_strLastURL.c_str(), m_dwLastNavigateFlags, {}, m_strLastTargetFrame.c_str(),
              nullptr);
}

void CASBView::OnBeforeNavigate2(engine::WebBrowser* browser, const std::string& url, DWORD flags,
                                 const std::string& targetFrame, const std::vector<BYTE>& postData,
                                 const std::string& headers, BOOL* cancel) {
    // A frame's navigation comes with the frame's own browser object; an engine that does not
    // say is taken to navigate the top-level window.
    const bool topLevel = browser == nullptr || browser == m_pBrowserApp;
    if (topLevel) {
        m_strLastURL = url;
        m_dwLastNavigateFlags = flags;
        m_strLastTargetFrame = targetFrame;
    }
    if (IsRefusedURL(url)) {
        *cancel = TRUE;
        AfxMessageBox(resources::IDS_LINK_NOT_AVAILABLE, MB_ICONEXCLAMATION);
        return;
    }
    if (IsPassThroughURL(url) || !targetFrame.empty()) {
        return;
    }
    std::string extended = headers;
    CASBApp* app = CASBApp::Current();
    if (!AddRequestHeaders(extended, url)) {
        if (app != nullptr) {
            app->WriteLog(FormatText("Navigating to: %s", url.c_str()), LogStamp::UtcTime);
        }
        return;
    }
    *cancel = TRUE;
    // Only the zero byte the view host added goes: a file upload's own zero bytes are data.
    std::vector<BYTE> body = postData;
    if (!body.empty() && body.back() == 0) {
        body.pop_back();
    }
    if (!topLevel) {
        // Into that same frame: the exam page around it stays, and so does its registration.
        browser->Navigate2(AnsiToWide(url),
                           engine::Variant::Int32(static_cast<std::int32_t>(flags)),
                           engine::Variant(), body, engine::Variant::String(AnsiToWide(extended)));
        return;
    }
    if (app != nullptr && app->external != nullptr) {
        app->external->SetPageRegistered(0);
    }
    m_strLastPageHeaders = headers;
    m_baLastPostData = std::move(body);
    m_strLastPostedURL = url;
    Navigate2(url.c_str(), m_dwLastNavigateFlags, m_baLastPostData, targetFrame.c_str(),
              extended.c_str());
}

void CASBView::OnNavigateComplete2(const std::string& url) {
    // Always the top-level document, also when a frame completed.
    if (m_pBrowserApp != nullptr) {
        InjectConsoleScript(*m_pBrowserApp);
    }
    CHtmlViewEx::OnNavigateComplete2(url);
}

void CASBView::OnNewWindow2(std::shared_ptr<engine::Dispatch>* /*browser*/, BOOL* cancel) {
    *cancel = TRUE;
}

void CASBView::OnDocumentComplete(const std::string& url) {
    CASBApp* app = CASBApp::Current();
    if (app != nullptr) {
        app->errorBackAllowed = 0;
        app->errorExitAllowed = 0;
        CScriptBridge* external = app->external.get();
        if (external != nullptr && external->PageRegistered() == 0 && url != app->targetUrl) {
            // An unregistered page other than the start page is an error page.
            if (external->CanGoBackOnError() != 0) {
                app->errorBackAllowed = 1;
            }
            if (external->CanExitOnError() != 0) {
                app->errorExitAllowed = 1;
            }
        }
        if (external != nullptr) {
            external->UpdateToolbarVisibility();
        }
        if (app->mainWindowShown.load() == 0 && ProcessWatchTimer == nullptr) {
            m_watchInputs.mainViewWindow = m_hWnd;
            m_watchInputs.mainWindowShown = &app->mainWindowShown;
            m_watchInputs.taskbars = &app->taskbars;
            m_watchInputs.imageLookup = m_pImageLookup.get();
            m_watchInputs.log = &app->log();
            m_watchInputs.blacklist = app->processTable.get();
            m_watchInputs.memory = &m_watchMemory;
            ProcessWatchTimer = StartProcessWatch(m_watchInputs);
        }
        app->BringMainWindowForward();
    }
    CHtmlViewEx::OnDocumentComplete(url);
}

BOOL CASBView::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CHtmlViewEx::PreCreateWindow(cs);
}

void CASBView::OnInitialUpdate() {
    CHtmlViewEx::OnInitialUpdate();
    SetCustomContextMenu(true);
    SetNo3DBorder(true);
}

BOOL CASBView::OnAmbientProperty(COleControlSite* site, engine::DISPID id, engine::Variant* value) {
    if (id == engine::DISPID_AMBIENT_DLCONTROL) {
        *value = engine::Variant::Int32(kMainViewDownloadControl);
        return TRUE;
    }
    return CHtmlViewEx::OnAmbientProperty(site, id, value);
}

int CASBView::OnCreate(CREATESTRUCTA* cs) {
    if (CHtmlViewEx::OnCreate(cs) == -1) {
        return -1;
    }
    if (CASBApp* app = CASBApp::Current()) {
        app->mainView = this;
    }
    return 0;
}

void CASBView::OnDestroy() {
    CHtmlViewEx::OnDestroy();
    // Waits for a tick in progress: the tick reads this view's inputs.
    StopProcessWatch(ProcessWatchTimer);
}

void CASBView::OnUpdateFilePrint(CCmdUI* cmdUI) {
    const CASBApp* app = CASBApp::Current();
    cmdUI->Enable(app != nullptr && app->external != nullptr && app->external->CanPrint() != 0
                      ? TRUE
                      : FALSE);
}

}  // namespace zr

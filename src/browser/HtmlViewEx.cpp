#include "browser/HtmlViewEx.h"

#include <cstring>

#include "app/ASBApp.h"
#include "browser/HtmlControlSite.h"
#include "browser/HtmlOccManager.h"
#include "common/FormatText.h"
#include "engine/AmbientProperties.h"
#include "engine/HtmlDocument.h"
#include "framework/CFrameWnd.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace zr {
namespace {

constexpr DWORD kUserAgentRoom = 1024;
// Status codes from here up are the engine's own failures, below it HTTP statuses.
constexpr DWORD kFirstEngineFailure = 0x800C0002u;

std::string EngineUserAgent() {
    char text[kUserAgentRoom] = {};
    DWORD size = kUserAgentRoom;
    if (FAILED(ObtainUserAgentString(0, text, &size))) {
        return {};
    }
    return std::string(text, strnlen(text, kUserAgentRoom));
}

std::string Ansi(const std::u16string& text) {
    return WideToAnsi(text);
}

engine::Variant TextVariant(LPCSTR text) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    return engine::Variant::String(AnsiToWide(text));
}

BOOL* CancelFlag(bool* flag, BOOL& relay) {
    relay = flag != nullptr && *flag ? TRUE : FALSE;
    return &relay;
}

void SetCancel(bool* flag, BOOL relay) {
    if (flag != nullptr) {
        *flag = relay != FALSE;
    }
}

}  // namespace

std::string NavigateErrorStatusText(LONG statusCode) {
    if (static_cast<DWORD>(statusCode) >= kFirstEngineFailure) {
        return FormatText("HRESULT %#lx",
                          static_cast<unsigned long>(static_cast<DWORD>(statusCode)));
    }
    return FormatText("HTTP %ld", static_cast<long>(statusCode));
}

CHtmlViewEx::CHtmlViewEx() : m_strDefaultUserAgent(EngineUserAgent()) {}

CHtmlViewEx::~CHtmlViewEx() {
    m_pBrowserApp = nullptr;
}

BOOL CHtmlViewEx::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id, CCreateContext* context) {
    if (!CFormView::Create(className, windowName, style, rect, parent, id, context)) {
        return FALSE;
    }
    m_pOccManager = std::make_unique<CHtmlOccManager>(*this);
    AfxEnableControlContainer(m_pOccManager.get());
    RECT client{};
    GetClientRect(&client);
    if (!m_wndBrowser.CreateControl(CLSID_WebBrowser, windowName, WS_CHILD | WS_VISIBLE, client,
                                    this, kBrowserId)) {
        DestroyWindow();  // the view deletes itself with its window
        return FALSE;
    }
    COleControlSite* site = m_wndBrowser.GetControlSite();
    m_pBrowserApp = site != nullptr ? site->GetBrowser() : nullptr;
    if (m_pBrowserApp == nullptr) {
        m_wndBrowser.DestroyWindow();
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

CHtmlControlSite* CHtmlViewEx::GetHtmlControlSite() const {
    // The manager keeps the site it made for this view once Create has succeeded.
    return m_pBrowserApp != nullptr && m_pOccManager != nullptr ? m_pOccManager->GetSite()
                                                                : nullptr;
}

void CHtmlViewEx::Navigate(LPCSTR url, DWORD flags, LPCSTR targetFrame, LPCSTR headers,
                           const void* postData, DWORD postLength) {
    if (m_pBrowserApp == nullptr) {
        return;
    }
    std::vector<BYTE> body;
    if (postData != nullptr) {
        const auto* bytes = static_cast<const BYTE*>(postData);
        const std::size_t length =
            postLength != 0 ? postLength : std::strlen(static_cast<const char*>(postData));
        body.assign(bytes, bytes + length);
    }
    Navigate2(url, flags, body, targetFrame, headers);
}

void CHtmlViewEx::Navigate2(LPCSTR url, DWORD flags, const std::vector<BYTE>& postData,
                            LPCSTR targetFrame, LPCSTR headers) {
    if (m_pBrowserApp == nullptr) {
        return;
    }
    m_pBrowserApp->Navigate2(AnsiToWide(url != nullptr ? url : ""),
                             engine::Variant::Int32(static_cast<std::int32_t>(flags)),
                             TextVariant(targetFrame), postData, TextVariant(headers));
}

std::shared_ptr<engine::HtmlDocument> CHtmlViewEx::GetHtmlDocument() const {
    return m_pBrowserApp != nullptr ? m_pBrowserApp->Document() : nullptr;
}

void CHtmlViewEx::GoBack() {
    if (m_pBrowserApp != nullptr) {
        m_pBrowserApp->GoBack();
    }
}

void CHtmlViewEx::SetNo3DBorder(bool noBorder) {
    if (CHtmlControlSite* site = GetHtmlControlSite()) {
        if (noBorder) {
            site->m_dwHostFlags |= engine::DOCHOSTUIFLAG_NO3DBORDER;
        } else {
            site->m_dwHostFlags &= ~engine::DOCHOSTUIFLAG_NO3DBORDER;
        }
    }
}

void CHtmlViewEx::SetCustomContextMenu(bool custom) {
    if (CHtmlControlSite* site = GetHtmlControlSite()) {
        site->m_bCustomContextMenu = custom;
    }
}

BOOL CHtmlViewEx::PreTranslateMessage(MSG* msg) {
    const bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    if (keyboard && m_pBrowserApp != nullptr && m_pBrowserApp->TranslateAccelerator(*msg) == S_OK) {
        return TRUE;
    }
    return CFormView::PreTranslateMessage(msg);
}

// --- Events ----------------------------------------------------------------------------------

void CHtmlViewEx::OnNavigateComplete2(const std::string& /*url*/) {}

void CHtmlViewEx::OnBeforeNavigate2(engine::WebBrowser* /*browser*/, const std::string& /*url*/,
                                    DWORD /*flags*/, const std::string& /*targetFrame*/,
                                    const std::vector<BYTE>& /*postData*/,
                                    const std::string& /*headers*/, BOOL* /*cancel*/) {}

void CHtmlViewEx::OnStatusTextChange(const std::string& text) {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->SetMessageText(text.c_str());
    }
}

void CHtmlViewEx::OnProgressChange(LONG /*progress*/, LONG /*progressMax*/) {}
void CHtmlViewEx::OnCommandStateChange(LONG /*command*/, BOOL /*enabled*/) {}
void CHtmlViewEx::OnDownloadBegin() {}
void CHtmlViewEx::OnDownloadComplete() {}
void CHtmlViewEx::OnTitleChange(const std::string& /*title*/) {}
void CHtmlViewEx::OnPropertyChange(const std::string& /*property*/) {}
void CHtmlViewEx::OnNewWindow2(std::shared_ptr<engine::Dispatch>* /*browser*/, BOOL* /*cancel*/) {}
void CHtmlViewEx::OnDocumentComplete(const std::string& /*url*/) {}
void CHtmlViewEx::OnQuit() {}
void CHtmlViewEx::OnVisible(BOOL /*visible*/) {}
void CHtmlViewEx::OnWindowClosing(BOOL /*isChildWindow*/, BOOL* /*cancel*/) {}

void CHtmlViewEx::OnNavigateError(const std::string& url, LONG statusCode) {
    if (CASBApp* app = CASBApp::Current()) {
        app->WriteLog(
            FormatText("%s returned %s", url.c_str(), NavigateErrorStatusText(statusCode).c_str()),
            LogStamp::UtcTime);
    }
}

void CHtmlViewEx::BeforeNavigate2(AFX_EVENT& event) {
    const std::vector<BYTE>& body = event.Bytes(4);
    // Every body the view hands on ends in one added zero byte, as a text would.
    std::vector<BYTE> postData;
    if (!body.empty()) {
        postData.reserve(body.size() + 1);
        postData.assign(body.begin(), body.end());
        postData.push_back(0);
    }
    BOOL cancel = FALSE;
    bool* flag = event.Flag(6);
    const auto browser = engine::QueryInterface<engine::WebBrowser>(event.Object(0));
    OnBeforeNavigate2(browser.get(), Ansi(event.Text(1)), static_cast<DWORD>(event.Long(2)),
                      Ansi(event.Text(3)), postData, Ansi(event.Text(5)), CancelFlag(flag, cancel));
    SetCancel(flag, cancel);
}

void CHtmlViewEx::NavigateComplete2(AFX_EVENT& event) {
    OnNavigateComplete2(Ansi(event.Text(0)));
}

void CHtmlViewEx::DocumentComplete(AFX_EVENT& event) {
    OnDocumentComplete(Ansi(event.Text(0)));
}

void CHtmlViewEx::NavigateErrorEvent(AFX_EVENT& event) {
    // Cancel stays as the engine set it, so the engine shows its own error page.
    OnNavigateError(Ansi(event.Text(0)), event.Long(2));
}

void CHtmlViewEx::StatusTextChangeEvent(AFX_EVENT& event) {
    OnStatusTextChange(Ansi(event.Text(0)));
}

void CHtmlViewEx::ProgressChangeEvent(AFX_EVENT& event) {
    OnProgressChange(event.Long(0), event.Long(1));
}

void CHtmlViewEx::CommandStateChangeEvent(AFX_EVENT& event) {
    OnCommandStateChange(event.Long(0), event.Bool(1) ? TRUE : FALSE);
}

void CHtmlViewEx::DownloadBeginEvent(AFX_EVENT& /*event*/) {
    OnDownloadBegin();
}

void CHtmlViewEx::DownloadCompleteEvent(AFX_EVENT& /*event*/) {
    OnDownloadComplete();
}

void CHtmlViewEx::TitleChangeEvent(AFX_EVENT& event) {
    OnTitleChange(Ansi(event.Text(0)));
}

void CHtmlViewEx::PropertyChangeEvent(AFX_EVENT& event) {
    OnPropertyChange(Ansi(event.Text(0)));
}

void CHtmlViewEx::NewWindow2Event(AFX_EVENT& event) {
    BOOL cancel = FALSE;
    bool* flag = event.Flag(1);
    OnNewWindow2(event.DispatchOut(0), CancelFlag(flag, cancel));
    SetCancel(flag, cancel);
}

void CHtmlViewEx::QuitEvent(AFX_EVENT& /*event*/) {
    OnQuit();
}

void CHtmlViewEx::VisibleEvent(AFX_EVENT& event) {
    OnVisible(event.Bool(0) ? TRUE : FALSE);
}

void CHtmlViewEx::WindowClosingEvent(AFX_EVENT& event) {
    BOOL cancel = FALSE;
    bool* flag = event.Flag(1);
    OnWindowClosing(event.Bool(0) ? TRUE : FALSE, CancelFlag(flag, cancel));
    SetCancel(flag, cancel);
}

// --- Commands ---------------------------------------------------------------------------------

void CHtmlViewEx::ExecDocumentCommand(const GUID* group, DWORD commandId) {
    if (const auto document = GetHtmlDocument()) {
        document->Exec(group, commandId, engine::OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    }
}

void CHtmlViewEx::OnFilePrint() {
    ExecDocumentCommand(nullptr, engine::OLECMDID_PRINT);
}

void CHtmlViewEx::OnViewSource() {
    ExecDocumentCommand(&engine::CGID_IWebBrowser, engine::HTMLID_VIEWSOURCE);
}

void CHtmlViewEx::OnInternetOptions() {
    ExecDocumentCommand(&engine::CGID_IWebBrowser, engine::HTMLID_OPTIONS);
}

void CHtmlViewEx::OnFind() {
    ExecDocumentCommand(&engine::CGID_IWebBrowser, engine::HTMLID_FIND);
}

void CHtmlViewEx::ExecEditCommand(DWORD commandId) {
    if (m_pBrowserApp != nullptr) {
        m_pBrowserApp->ExecWB(commandId, engine::OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
    }
}

void CHtmlViewEx::OnEditCut() {
    ExecEditCommand(engine::OLECMDID_CUT);
}

void CHtmlViewEx::OnEditCopy() {
    ExecEditCommand(engine::OLECMDID_COPY);
}

void CHtmlViewEx::OnEditPaste() {
    ExecEditCommand(engine::OLECMDID_PASTE);
}

void CHtmlViewEx::OnEditSelectAll() {
    ExecEditCommand(engine::OLECMDID_SELECTALL);
}

// --- Window -----------------------------------------------------------------------------------

BOOL CHtmlViewEx::OnAmbientProperty(COleControlSite* site, engine::DISPID id,
                                    engine::Variant* value) {
    switch (id) {
        case engine::DISPID_AMBIENT_DLCONTROL:
            *value = engine::Variant::Int32(engine::DLCTL_DLIMAGES);
            return TRUE;
        case engine::DISPID_AMBIENT_SILENT:
        case engine::DISPID_AMBIENT_OFFLINEIFNOTCONNECTED:
            *value = engine::Variant::Bool(false);
            return TRUE;
        case engine::DISPID_AMBIENT_USERMODE:
            *value = engine::Variant::Bool(true);
            return TRUE;
        default:
            return CFormView::OnAmbientProperty(site, id, value);
    }
}

void CHtmlViewEx::BeginModalState() {
    EnableWindow(FALSE);
}

void CHtmlViewEx::EndModalState() {
    EnableWindow(TRUE);
}

void CHtmlViewEx::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    if (m_wndBrowser.m_hWnd == nullptr) {
        return;
    }
    // The control's 3-D edge lies just outside the visible area.
    RECT rect{};
    GetClientRect(&rect);
    AdjustWindowRectEx(&rect, m_wndBrowser.GetStyle(), FALSE, WS_EX_CLIENTEDGE);
    m_wndBrowser.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CHtmlViewEx::OnPaint() {
    Default();
}

void CHtmlViewEx::OnDestroy() {
    m_pBrowserApp = nullptr;
    CFormView::OnDestroy();
}

}  // namespace zr

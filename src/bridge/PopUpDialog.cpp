#include "bridge/PopUpDialog.h"

#include "app/ASBApp.h"
#include "common/ProcessWide.h"
#include "bridge/PopUpOptions.h"
#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "framework/CException.h"

namespace zr {
namespace {

constexpr UINT kBrowserId = 0;

std::shared_ptr<engine::HtmlWindow> WindowOf(const std::shared_ptr<engine::Dispatch>& document) {
    const auto html = engine::QueryInterface<engine::HtmlDocument>(document);
    return html != nullptr ? html->parentWindow() : nullptr;
}

// The exam page's window: the main view's document's.
std::shared_ptr<engine::HtmlWindow> ExamPageWindow() {
    const CASBApp* app = CASBApp::Current();
    if (app == nullptr || app->mainView == nullptr) {
        return nullptr;
    }
    return WindowOf(app->mainView->GetHtmlDocument());
}

}  // namespace

CPopUpDialog::CPopUpDialog(const PopUpOptions& options)
    : m_left(static_cast<LONG>(options.left)),
      m_top(static_cast<LONG>(options.top)),
      m_width(static_cast<LONG>(options.width)),
      m_height(static_cast<LONG>(options.height)),
      m_resizable(options.resizable ? 1 : 0),
      m_href(options.href),
      m_browser(std::make_unique<CWebBrowser2>()) {}

CPopUpDialog::~CPopUpDialog() = default;

BOOL CPopUpDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A pop-up that may not be resized keeps its caption and system menu, not its sizing border.
    if (m_resizable != 0) {
        ModifyStyle(0, WS_THICKFRAME);
    } else {
        ModifyStyle(WS_THICKFRAME, 0);
    }
    m_window = m_hWnd;
    RECT client{};
    GetClientRect(&client);
    m_browser->Create(nullptr, WS_CHILD | WS_VISIBLE, client, this, kBrowserId);
    SetWindowPos(nullptr, m_left, m_top, m_width, m_height, 0);
    m_browser->NavigateTopWithoutHistory(m_href);
    return TRUE;
}

BOOL CPopUpDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    SetUpOpener();
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CPopUpDialog::SetUpOpener() {
    if (m_openerSet != 0) {
        return;
    }
    std::shared_ptr<engine::Dispatch> document;
    try {
        document = m_browser->GetDocument();
    } catch (const CException&) {
        return;  // tried again at the next routing
    }
    if (document == nullptr) {
        return;  // no page yet: tried again at the next routing
    }
    const std::shared_ptr<engine::HtmlWindow> popUpWindow = WindowOf(document);
    const std::shared_ptr<engine::HtmlWindow> examWindow = ExamPageWindow();
    if (popUpWindow != nullptr) {
        popUpWindow->put_opener(engine::Variant::Object(examWindow));
    }
    // Once is enough, whatever was found: the opener belongs to the window, not to its page.
    m_openerSet = 1;
}

BOOL CPopUpDialog::PreTranslateMessage(MSG* msg) {
    return PreTranslateForBrowserDialog(*this, *m_browser, msg);
}

void CPopUpDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    m_browser->FillClient(cx, cy);
}

void CPopUpDialog::OnClose() {
    CDialog::OnClose();
    DestroyWindow();
}

void CPopUpDialog::PostNcDestroy() {
    // A pop-up for the same address opened after this one was let go (everything closed, then
    // opened again before this one's close arrived) keeps its entry.
    PopUpRegistry& registry = ProcessWide().secondaryWindows.popUps;
    if (const auto entry = registry.find(m_href);
        entry != registry.end() && entry->second == m_window) {
        registry.erase(entry);
    }
    delete this;
}

}  // namespace zr

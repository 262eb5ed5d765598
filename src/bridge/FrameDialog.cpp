#include "bridge/FrameDialog.h"

#include "app/ASBApp.h"
#include "common/ProcessWide.h"
#include "bridge/FrameButton.h"
#include "browser/ASBView.h"

namespace zr {
namespace {

constexpr UINT kBrowserId = 0;

// The frame's top-left corner in the main browser area `area` (whose corner is 0, 0): centred
// along its edge, divisions truncating. A frame larger than the area reaches past it.
POINT CornerAgainstEdge(FramePosition position, const RECT& area, LONG width, LONG height) {
    switch (position) {
        case FramePosition::Right:
            return {area.right - width, (area.bottom - height) / 2};
        case FramePosition::Bottom:
            return {(area.right - width) / 2, area.bottom - height};
        case FramePosition::Left:
            return {0, (area.bottom - height) / 2};
        case FramePosition::Top:
            break;
    }
    return {(area.right - width) / 2, 0};
}

}  // namespace

HWND MainBrowserWindow() {
    const CASBApp* app = CASBApp::Current();
    return app != nullptr && app->mainView != nullptr ? app->mainView->BrowserControlWindow()
                                                      : nullptr;
}

CFrameDialog::CFrameDialog(const FrameOptions& options)
    : m_options(options), m_browser(std::make_unique<CWebBrowser2>()) {}

CFrameDialog::~CFrameDialog() {
    delete m_tab;
}

BOOL CFrameDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_options.title.c_str());
    const HWND mainBrowser = MainBrowserWindow();
    RECT area{};
    ::zr::GetClientRect(mainBrowser, &area);
    m_width = static_cast<LONG>(m_options.width);
    m_height = static_cast<LONG>(m_options.height);
    POINT corner = CornerAgainstEdge(m_options.position, area, m_width, m_height);
    ::zr::ClientToScreen(mainBrowser, &corner);
    m_left = corner.x;
    m_top = corner.y;
    RECT client{};
    GetClientRect(&client);
    m_browser->Create(nullptr, WS_CHILD | WS_VISIBLE, client, this, kBrowserId);
    SetWindowPos(nullptr, m_left, m_top, m_width, m_height, 0);
    m_tab = new CFrameButton(m_options, this);
    m_browser->NavigateTopWithoutHistory(m_options.href);
    return TRUE;
}

BOOL CFrameDialog::PreTranslateMessage(MSG* msg) {
    return PreTranslateForBrowserDialog(*this, *m_browser, msg);
}

void CFrameDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    m_browser->FillClient(cx, cy);
}

void CFrameDialog::OnClose() {
    if (m_closing == 0) {
        ShowWindow(SW_HIDE);
        if (m_tab != nullptr) {
            m_tab->ShowWindow(SW_SHOW);
        }
        return;
    }
    DestroyTab();
    CDialog::OnClose();
    DestroyWindow();
}

void CFrameDialog::DestroyTab() {
    if (m_tab == nullptr) {
        return;
    }
    if (m_tab->m_hWnd != nullptr) {
        m_tab->DestroyWindow();
    }
    delete m_tab;
    m_tab = nullptr;
}

void CFrameDialog::PostNcDestroy() {
    CFrameDialog*& slot = ProcessWide().secondaryWindows.frame;
    if (slot == this) {
        slot = nullptr;
    }
    delete this;
}

}  // namespace zr

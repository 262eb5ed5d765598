#include "bridge/MainFrame.h"

#include "app/ASBApp.h"
#include "bridge/ScriptBridge.h"
#include "bridge/Upgrade.h"
#include "browser/ASBView.h"
#include "common/ResourceString.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxRes.h"
#include "framework/CCmdUI.h"
#include "platform/User.h"

namespace zr {
namespace {

// No caption, no border: the page is all the candidate sees, over the whole screen.
constexpr DWORD kFrameStyle = WS_POPUP | WS_MAXIMIZE;
constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr int kToolBarButtonWidth = 16;
constexpr UINT kExitConfirmationStyle = MB_YESNO | MB_ICONEXCLAMATION;

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    if (cs.hMenu != nullptr) {
        DestroyMenu(cs.hMenu);
        cs.hMenu = nullptr;
    }
    cs.style = kFrameStyle;
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCTA* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, RECT{0, 0, 0, 0},
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(resources::IDR_MAINFRAME)) {
        return -1;
    }
    m_wndToolBar.ModifyStyle(0, TBSTYLE_FLAT);
    // Without these images the toolbar keeps the ones its resource brought.
    m_wndToolBar.SetToolBarImages(kToolBarButtonWidth, resources::IDB_TOOLBAR_IMAGES,
                                  resources::IDB_TOOLBAR_IMAGES,
                                  resources::IDB_TOOLBAR_DISABLED_IMAGES);
    // Hidden until a page allows one of its actions.
    ShowControlBar(&m_wndToolBar, FALSE, TRUE);
    return 0;
}

void CMainFrame::OnBack() {
    CASBApp* app = CASBApp::Current();
    if (app == nullptr) {
        return;
    }
    if (app->mainView != nullptr) {
        app->mainView->GoBack();
    }
    // Back is allowed once per error page.
    app->errorBackAllowed = 0;
    app->errorExitAllowed = 0;
    if (app->external != nullptr) {
        app->external->UpdateToolbarVisibility();
    }
}

void CMainFrame::OnHome() {
    CASBApp* app = CASBApp::Current();
    if (app == nullptr || app->mainView == nullptr) {
        return;
    }
    CASBView& view = *app->mainView;
    view.Navigate(app->targetUrl.c_str(), view.GetLastNavigateFlags(), nullptr, nullptr, nullptr,
                  0);
}

void CMainFrame::OnRefresh() {
    CASBApp* app = CASBApp::Current();
    if (app != nullptr && app->mainView != nullptr) {
        app->mainView->ReloadLastNavigation();
    }
}

// Without the application object nothing allows a command, so each stays disabled.
void CMainFrame::OnUpdateBack(CCmdUI* cmdUI) {
    const CASBApp* app = CASBApp::Current();
    cmdUI->Enable(app != nullptr && app->errorBackAllowed != 0);
}

void CMainFrame::OnUpdateHome(CCmdUI* cmdUI) {
    const CASBApp* app = CASBApp::Current();
    cmdUI->Enable(app != nullptr && app->external != nullptr && app->external->CanHome() != 0);
}

void CMainFrame::OnUpdateRefresh(CCmdUI* cmdUI) {
    const CASBApp* app = CASBApp::Current();
    cmdUI->Enable(app != nullptr && app->external != nullptr && app->external->CanRefresh() != 0);
}

void CMainFrame::OnUpdateExit(CCmdUI* cmdUI) {
    const CASBApp* app = CASBApp::Current();
    const bool pageAllows =
        app != nullptr && app->external != nullptr && app->external->CanExit() != 0;
    cmdUI->Enable(pageAllows || (app != nullptr && app->errorExitAllowed != 0));
}

void CMainFrame::OnClose() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    CASBApp* app = CASBApp::Current();
    if (app != nullptr) {
        // The keyboard filter lets the confirmation be answered by keyboard.
        app->keyboardFilterActive = false;
        if (app->confirmExit) {
            const std::string text = LoadResourceString(resources::IDS_CONFIRM_EXIT);
            if (AfxMessageBox(text.c_str(), kExitConfirmationStyle) == IDNO) {
                app->keyboardFilterActive = true;
                m_closing = false;
                return;
            }
        }
        if (app->mainView != nullptr) {
            ::zr::CloseWindow(app->mainView->m_hWnd);
        }
    }
    RunUpgradeCheck(*this);
    CFrameWnd::OnClose();
    // A frame that outlives its close step (its document or the class library kept it) takes
    // close requests again; a destroyed one is no longer the main window, and its object is gone.
    if (app != nullptr && app->m_pMainWnd == this) {
        m_closing = false;
    }
}

}  // namespace zr

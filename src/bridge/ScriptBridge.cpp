#include "bridge/ScriptBridge.h"

#include "app/ASBApp.h"
#include "framework/AfxRes.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinThread.h"
#include "platform/User.h"

namespace zr {

CScriptBridge::CScriptBridge() {
    EnableAutomation();
}

void CScriptBridge::SB_ExitAS() {
    RequestClose(true);
}

void CScriptBridge::SB_CloseAS() {
    RequestClose(false);
}

void CScriptBridge::RequestClose(bool confirm) {
    CASBApp* app = CASBApp::Current();
    if (app == nullptr) {
        return;
    }
    app->confirmExit = confirm;
    if (app->m_pMainWnd != nullptr) {
        PostMessageA(app->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    }
}

void CScriptBridge::UpdateToolbarVisibility() {
    bool show = m_toolbarVisibility != 0 || m_canRefresh != 0 || m_canPrint != 0 || m_canExit != 0;
    if (!show) {
        const CASBApp* app = CASBApp::Current();
        show = app != nullptr && (app->errorBackAllowed == 1 || app->errorExitAllowed == 1);
    }
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (frame == nullptr) {
        return;
    }
    // The frame's toolbar is its control bar with the library's standard toolbar id.
    frame->ShowControlBar(frame->GetControlBar(AFX_IDW_TOOLBAR), show ? TRUE : FALSE, TRUE);
}

}  // namespace zr

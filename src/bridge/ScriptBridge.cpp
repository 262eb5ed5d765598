#include "bridge/ScriptBridge.h"

#include "app/ASBApp.h"
#include "app/PlatformProbes.h"
#include "bridge/FrameOptions.h"
#include "bridge/PopUpOptions.h"
#include "bridge/ResultsHandBack.h"
#include "bridge/SecondaryWindows.h"
#include "common/FormatText.h"
#include "common/ProcessWide.h"
#include "common/ResourceString.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinThread.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

void Log(const std::string& text) {
    if (const CASBApp* app = CASBApp::Current()) {
        app->WriteLog(text, LogStamp::UtcTime);
    }
}

}  // namespace

CScriptBridge::CScriptBridge() {
    EnableAutomation();
}

void CScriptBridge::OnFinalRelease() {
    CCmdTarget::OnFinalRelease();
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
    if (CControlBar* toolbar = frame->GetControlBar(AFX_IDW_TOOLBAR)) {
        frame->ShowControlBar(toolbar, show ? TRUE : FALSE, TRUE);
    }
}

std::string CScriptBridge::SB_GetVersion() {
    return LoadResourceString(resources::IDS_VERSION_PREFIX) + GetFileVersionText();
}

bool CScriptBridge::SB_PopUp(const std::string& options) {
    Log(FormatText("Opening pop-up %s", options.c_str()));
    const PopUpOptions parsed =
        ParsePopUpOptions(options, DefaultPopUpOptions(ProcessWide().secondaryWindows.startScreen),
                          ScreenSize::Current());
    if (parsed.href.empty()) {
        return false;
    }
    OpenPopUp(parsed);
    return true;
}

bool CScriptBridge::SB_ClosePopUps() {
    return CloseAllPopUps();
}

bool CScriptBridge::SB_OpenFrame(const std::string& options) {
    Log(FormatText("Opening frame %s", options.c_str()));
    // An empty address still opens the frame.
    OpenFrame(ParseFrameOptions(options,
                                DefaultFrameOptions(ProcessWide().secondaryWindows.startScreen),
                                ScreenSize::Current()));
    return true;
}

bool CScriptBridge::SB_CloseFrame() {
    return CloseFrame();
}

bool CScriptBridge::SB_ShowFrame() {
    return ShowFrame();
}

bool CScriptBridge::SB_HideFrame() {
    return HideFrame();
}

bool CScriptBridge::SB_Register() {
    m_pageRegistered = 1;
    return true;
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

bool CScriptBridge::SB_SetSCORMResults(const std::string& results) {
    const CWnd* main = AfxGetMainWnd();
    return HandBackResults(main != nullptr ? main->m_hWnd : nullptr, results);
}

bool CScriptBridge::SB_WriteLog(const std::string& text) {
    Log(text);
    return true;
}

}  // namespace zr

// The browser's one top-level window: a frame without caption, border or menu, created
// maximised, around the main view and a flat toolbar (Back, Refresh, Print, Exit) that starts
// hidden. It carries the Back, Home and Refresh commands, enables them and Exit from what the
// page allows, and owns the close step: the confirmation, the upgrade check, then the base's
// close.
#pragma once

#include <string>

#include "bridge/MainToolBar.h"
#include "framework/CFrameWnd.h"
#include "resources/ResourceIds.h"

namespace zr {

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // The base's step; then no menu, and the whole style WS_POPUP | WS_MAXIMIZE.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    CMainToolBar& toolBar() { return m_wndToolBar; }

    inline static const CRuntimeClass runtimeClass{"CMainFrame", &CFrameWnd::runtimeClass,
                                                   &CreateObjectOf<CMainFrame>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // Filled and used by the upgrade check only.
    std::string installerArguments;

protected:
    int OnCreate(CREATESTRUCTA* cs);
    void OnBack();
    void OnHome();
    void OnRefresh();
    void OnUpdateBack(CCmdUI* cmdUI);
    void OnUpdateHome(CCmdUI* cmdUI);
    void OnUpdateRefresh(CCmdUI* cmdUI);
    void OnUpdateExit(CCmdUI* cmdUI);
    // Every way out (the Exit command, Alt+F4, the page's exit calls, the system) ends here.
    void OnClose();

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_CREATE<&CMainFrame::OnCreate>(),
        ON_COMMAND<&CMainFrame::OnBack>(resources::ID_NAVIGATE_BACK),
        ON_COMMAND<&CMainFrame::OnHome>(resources::ID_NAVIGATE_HOME),
        ON_COMMAND<&CMainFrame::OnRefresh>(resources::ID_NAVIGATE_REFRESH),
        ON_UPDATE_COMMAND_UI<&CMainFrame::OnUpdateHome>(resources::ID_NAVIGATE_HOME),
        ON_UPDATE_COMMAND_UI<&CMainFrame::OnUpdateRefresh>(resources::ID_NAVIGATE_REFRESH),
        ON_WM_CLOSE<&CMainFrame::OnClose>(),
        ON_UPDATE_COMMAND_UI<&CMainFrame::OnUpdateBack>(resources::ID_NAVIGATE_BACK),
        ON_UPDATE_COMMAND_UI<&CMainFrame::OnUpdateExit>(ID_APP_EXIT),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CFrameWnd::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    CMainToolBar m_wndToolBar;
    // A close step is under way: its question or the upgrade offer runs a message loop, in
    // which a second close request (a script's SB_ExitAS twice, the taskbar's Close) would
    // destroy the frame under the first.
    bool m_closing = false;
};

}  // namespace zr

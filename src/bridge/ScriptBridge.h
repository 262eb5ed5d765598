// The page's `window.external`: the browser's page-controlled settings, each a 32-bit 0 or 1.
// The settings are the one source of truth for what the page allows; the main view, the main
// frame and the keyboard filter read them. Only the page's calls and the main view change them.
#pragma once

#include "framework/CCmdTarget.h"

namespace zr {

class CScriptBridge : public CCmdTarget {
public:
    // Every setting off.
    CScriptBridge();

    LONG CanGoBackOnError() const { return m_canGoBackOnError; }
    LONG CanRefresh() const { return m_canRefresh; }
    LONG CanPrint() const { return m_canPrint; }
    LONG CanHome() const { return m_canHome; }
    LONG CanExitWithoutPassword() const { return m_canExitWithoutPassword; }
    LONG ToolbarVisibility() const { return m_toolbarVisibility; }
    LONG PageRegistered() const { return m_pageRegistered; }
    LONG CanAltF4() const { return m_canAltF4; }
    LONG CanExit() const { return m_canExit; }
    LONG CanExitOnError() const { return m_canExitOnError; }

    // The main view clears the registration whenever it re-issues a navigation.
    void SetPageRegistered(LONG registered) { m_pageRegistered = registered; }

    // The page's setters: each stores the value and returns it. Nothing else changes until
    // the next idle update (the commands) or the next completed page or Back (the toolbar).
    bool SB_SetCanGoBackOnError(bool allowed) { return Store(m_canGoBackOnError, allowed); }
    bool SB_SetCanRefresh(bool allowed) { return Store(m_canRefresh, allowed); }
    bool SB_SetCanPrint(bool allowed) { return Store(m_canPrint, allowed); }
    bool SB_SetCanHome(bool allowed) { return Store(m_canHome, allowed); }
    bool SB_SetToolbarVisibility(bool visible) { return Store(m_toolbarVisibility, visible); }
    bool SB_SetCanAltF4(bool allowed) { return Store(m_canAltF4, allowed); }
    bool SB_SetCanExit(bool allowed) { return Store(m_canExit, allowed); }
    bool SB_SetCanExitOnError(bool allowed) { return Store(m_canExitOnError, allowed); }

    // Close the browser through the main frame's close step, asking first (ExitAS) or not.
    void SB_ExitAS();
    void SB_CloseAS();

    // Shows the main frame's toolbar (at its next idle layout) while the page allows one of
    // its actions or the page is an error page that allows Back or Exit; hides it otherwise.
    void UpdateToolbarVisibility();

    inline static const CRuntimeClass runtimeClass{"CScriptBridge", &CCmdTarget::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    static bool Store(LONG& setting, bool value) {
        setting = value ? 1 : 0;
        return value;
    }
    // Records whether the main frame's close step asks, then asks the main window to close.
    static void RequestClose(bool confirm);

    LONG m_canGoBackOnError = 0;
    LONG m_canRefresh = 0;
    LONG m_canPrint = 0;
    LONG m_canHome = 0;
    LONG m_canExitWithoutPassword = 0;
    LONG m_toolbarVisibility = 0;
    LONG m_pageRegistered = 0;
    LONG m_canAltF4 = 0;
    LONG m_canExit = 0;
    LONG m_canExitOnError = 0;
};

}  // namespace zr

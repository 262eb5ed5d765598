// The page's `window.external`: the browser's page-controlled settings, each a 32-bit 0 or 1,
// and the 31 methods page script reaches by name. The settings are the one source of truth for
// what the page allows; the main view, the main frame and the keyboard filter read them. Only
// the page's calls and the main view change them.
#pragma once

#include <string>

#include "framework/CCmdTarget.h"

namespace zr {

// The interface under which the object answers besides IUnknown and IDispatch.
inline constexpr IID IID_IScriptBridge = {
    0x1AB88CEC, 0x1196, 0x48EB, {0x83, 0x06, 0x6A, 0x16, 0x51, 0xC2, 0x99, 0x5B}};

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

    // Shows the main frame's toolbar (at its next idle layout) while the page allows one of
    // its actions or the page is an error page that allows Back or Exit; hides it otherwise.
    void UpdateToolbarVisibility();

    // --- The methods page script calls ----------------------------------------------------
    // "Ardentis Zeruru version " and the program's file version (nothing when unreadable).
    std::string SB_GetVersion();
    // Opens or re-shows the pop-up the options name; false when they name no address.
    bool SB_PopUp(const std::string& options);
    bool SB_ClosePopUps();
    bool SB_OpenFrame(const std::string& options);
    bool SB_CloseFrame();
    bool SB_ShowFrame();
    bool SB_HideFrame();
    bool SB_Register();

    // The setters store the value and return it. Nothing else changes until the next idle
    // update (the commands) or the next completed page or Back (the toolbar).
    bool SB_GetCanGoBackOnError() { return m_canGoBackOnError != 0; }
    bool SB_SetCanGoBackOnError(bool allowed) { return Store(m_canGoBackOnError, allowed); }
    bool SB_GetCanRefresh() { return m_canRefresh != 0; }
    bool SB_SetCanRefresh(bool allowed) { return Store(m_canRefresh, allowed); }
    bool SB_GetCanPrint() { return m_canPrint != 0; }
    bool SB_SetCanPrint(bool allowed) { return Store(m_canPrint, allowed); }
    bool SB_GetCanHome() { return m_canHome != 0; }
    bool SB_SetCanHome(bool allowed) { return Store(m_canHome, allowed); }
    bool SB_GetCanExitWithoutPassword() { return m_canExitWithoutPassword != 0; }
    bool SB_SetCanExitWithoutPassword(bool allowed) {
        return Store(m_canExitWithoutPassword, allowed);
    }
    bool SB_GetToolbarVisibility() { return m_toolbarVisibility != 0; }
    bool SB_SetToolbarVisibility(bool visible) { return Store(m_toolbarVisibility, visible); }
    // Close the browser through the main frame's close step, asking first (ExitAS) or not.
    void SB_ExitAS();
    void SB_CloseAS();
    bool SB_GetCanAltF4() { return m_canAltF4 != 0; }
    bool SB_SetCanAltF4(bool allowed) { return Store(m_canAltF4, allowed); }
    bool SB_SetCanExit(bool allowed) { return Store(m_canExit, allowed); }
    bool SB_GetCanExit() { return m_canExit != 0; }
    bool SB_SetCanExitOnError(bool allowed) { return Store(m_canExitOnError, allowed); }
    bool SB_GetCanExitOnError() { return m_canExitOnError != 0; }
    // Redirects the page in another browser's window whose address matches the results
    // address before its "?"; true when one was redirected.
    bool SB_SetSCORMResults(const std::string& results);
    // The diagnostic log is always on.
    bool SB_GetLogging() { return true; }
    // One stamped log line; true once written.
    bool SB_WriteLog(const std::string& text);

    void OnFinalRelease() override;

    inline static const CRuntimeClass runtimeClass{"CScriptBridge", &CCmdTarget::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // In the order of the object's dispatch table: rows 25 to 28 put the setter first.
    static constexpr AFX_DISPMAP_ENTRY dispatchEntries[] = {
        DISP_FUNCTION<&CScriptBridge::SB_GetVersion>("SB_GetVersion"),
        DISP_FUNCTION<&CScriptBridge::SB_PopUp>("SB_PopUp"),
        DISP_FUNCTION<&CScriptBridge::SB_ClosePopUps>("SB_ClosePopUps"),
        DISP_FUNCTION<&CScriptBridge::SB_OpenFrame>("SB_OpenFrame"),
        DISP_FUNCTION<&CScriptBridge::SB_CloseFrame>("SB_CloseFrame"),
        DISP_FUNCTION<&CScriptBridge::SB_ShowFrame>("SB_ShowFrame"),
        DISP_FUNCTION<&CScriptBridge::SB_HideFrame>("SB_HideFrame"),
        DISP_FUNCTION<&CScriptBridge::SB_Register>("SB_Register"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanGoBackOnError>("SB_GetCanGoBackOnError"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanGoBackOnError>("SB_SetCanGoBackOnError"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanRefresh>("SB_GetCanRefresh"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanRefresh>("SB_SetCanRefresh"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanPrint>("SB_GetCanPrint"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanPrint>("SB_SetCanPrint"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanHome>("SB_GetCanHome"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanHome>("SB_SetCanHome"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanExitWithoutPassword>("SB_GetCanExitWithoutPassword"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanExitWithoutPassword>("SB_SetCanExitWithoutPassword"),
        DISP_FUNCTION<&CScriptBridge::SB_GetToolbarVisibility>("SB_GetToolbarVisibility"),
        DISP_FUNCTION<&CScriptBridge::SB_SetToolbarVisibility>("SB_SetToolbarVisibility"),
        DISP_FUNCTION<&CScriptBridge::SB_ExitAS>("SB_ExitAS"),
        DISP_FUNCTION<&CScriptBridge::SB_CloseAS>("SB_CloseAS"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanAltF4>("SB_GetCanAltF4"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanAltF4>("SB_SetCanAltF4"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanExit>("SB_SetCanExit"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanExit>("SB_GetCanExit"),
        DISP_FUNCTION<&CScriptBridge::SB_SetCanExitOnError>("SB_SetCanExitOnError"),
        DISP_FUNCTION<&CScriptBridge::SB_GetCanExitOnError>("SB_GetCanExitOnError"),
        DISP_FUNCTION<&CScriptBridge::SB_SetSCORMResults>("SB_SetSCORMResults"),
        DISP_FUNCTION<&CScriptBridge::SB_GetLogging>("SB_GetLogging"),
        DISP_FUNCTION<&CScriptBridge::SB_WriteLog>("SB_WriteLog"),
    };
    static constexpr AFX_DISPMAP dispatchMap{&CCmdTarget::dispatchMap, dispatchEntries};
    const AFX_DISPMAP* GetDispatchMap() const override { return &dispatchMap; }

    static constexpr AFX_INTERFACEMAP_ENTRY interfaceEntries[] = {{IID_IScriptBridge}};
    static constexpr AFX_INTERFACEMAP interfaceMap{&CCmdTarget::interfaceMap, interfaceEntries};
    const AFX_INTERFACEMAP* GetInterfaceMap() const override { return &interfaceMap; }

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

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

    inline static const CRuntimeClass runtimeClass{"CScriptBridge", &CCmdTarget::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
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

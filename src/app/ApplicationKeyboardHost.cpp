#include "app/ApplicationKeyboardHost.h"

#include "app/ASBApp.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"

namespace zr {

KeyboardFilterSettings ApplicationKeyboardHost::ReadSettings() {
    KeyboardFilterSettings settings;
    // The external object is gone only at the very end of the exit sequence; until then every
    // page setting counts as off.
    if (const CScriptBridge* external = m_app.external.get()) {
        settings.canAltF4 = external->CanAltF4() != 0;
        settings.canExit = external->CanExit() != 0;
        settings.canPrint = external->CanPrint() != 0;
        settings.canRefresh = external->CanRefresh() != 0;
    }
    settings.errorExitAllowed = m_app.errorExitAllowed != 0;
    settings.errorBackAllowed = m_app.errorBackAllowed != 0;
    settings.keyboardFilterActive = m_app.keyboardFilterActive;
    return settings;
}

FocusedElement ApplicationKeyboardHost::ReadFocusedElement() {
    return FocusedElement{FocusedElement::Kind::NoBrowser, {}, false};
}

HWND ApplicationKeyboardHost::MainViewWindow() {
    return m_app.mainView != nullptr ? m_app.mainView->m_hWnd : nullptr;
}

HWND ApplicationKeyboardHost::MainFrameWindow() {
    const CWnd* main = m_app.GetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

}  // namespace zr

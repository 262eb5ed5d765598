#include "app/ApplicationKeyboardHost.h"

#include "app/ASBApp.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "platform/Text.h"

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
    // Pop-ups come with their registry; until then the focus is in the main view's page.
    if (m_app.mainView == nullptr || m_app.mainView->GetBrowser() == nullptr) {
        return FocusedElement{FocusedElement::Kind::NoBrowser, {}, false};
    }
    const std::shared_ptr<engine::HtmlDocument> document = m_app.mainView->GetHtmlDocument();
    if (document == nullptr) {
        return FocusedElement{FocusedElement::Kind::NoDocument, {}, false};
    }
    const std::shared_ptr<engine::HtmlElement> active = document->activeElement();
    if (active == nullptr) {
        return FocusedElement{FocusedElement::Kind::NoActiveElement, {}, false};
    }
    return FocusedElement{FocusedElement::Kind::Element, WideToAnsi(active->tagName()),
                          active->isTextEdit()};
}

HWND ApplicationKeyboardHost::MainViewWindow() {
    return m_app.mainView != nullptr ? m_app.mainView->m_hWnd : nullptr;
}

HWND ApplicationKeyboardHost::MainFrameWindow() {
    const CWnd* main = m_app.GetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

}  // namespace zr

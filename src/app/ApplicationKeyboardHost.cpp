#include "app/ApplicationKeyboardHost.h"

#include "app/ASBApp.h"
#include "bridge/PopUpDialog.h"
#include "bridge/PopUpRegistry.h"
#include "bridge/ScriptBridge.h"
#include "browser/ASBView.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlElement.h"
#include "framework/CException.h"
#include "platform/Text.h"
#include "platform/User.h"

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
    if (m_app.mainView == nullptr || m_app.mainView->GetBrowser() == nullptr) {
        return FocusedElement{FocusedElement::Kind::NoBrowser, {}, false};
    }
    // The focus is in the first pop-up (in the registry's order) whose window holds it, else in
    // the main view's page.
    std::shared_ptr<engine::Dispatch> documentObject;
    if (CPopUpDialog* popUp = PopUpContaining(GetFocus())) {
        try {
            documentObject = popUp->browser().GetDocument();
        } catch (const CException&) {
            documentObject = nullptr;
        }
    } else {
        documentObject = m_app.mainView->GetHtmlDocument();
    }
    if (documentObject == nullptr) {
        return FocusedElement{FocusedElement::Kind::NoDocument, {}, false};
    }
    const auto document = engine::QueryInterface<engine::HtmlDocument>(documentObject);
    if (document == nullptr) {
        return FocusedElement{FocusedElement::Kind::InterfaceRefused, {}, false};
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

void ApplicationKeyboardHost::WriteLogLine(std::string_view line) {
    m_app.log().Write(line, LogStamp::UtcTime);
}

}  // namespace zr

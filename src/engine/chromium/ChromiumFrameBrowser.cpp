/*
 * Every call finds the control through the shared link and checks that the control still holds
 * this frame before passing the call on. Once either the control or the frame is gone, each method
 * returns E_FAIL, null or an empty string. Navigation and reload go to this frame by its id, while
 * edit commands, Back and the window belong to the control.
 */
#include "engine/chromium/ChromiumFrameBrowser.h"

#include "engine/Utf.h"
#include "engine/chromium/ChromiumDom.h"

namespace zr::engine::chromium {

ChromiumBrowser* ChromiumFrameBrowser::Control() const {
    ChromiumBrowser* browser = m_link->browser;
    // Both checks are needed. The link's browser is null once the control is gone, and a frame
    // removed by a detach or a new top document leaves its id unknown even while the control
    // lives.
    return browser != nullptr && browser->frames().Find(m_frameId) != nullptr ? browser : nullptr;
}

HRESULT ChromiumFrameBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                                        const Variant& targetFrameName,
                                        const std::vector<BYTE>& postData, const Variant& headers) {
    ChromiumBrowser* browser = Control();
    if (browser == nullptr) {
        return E_FAIL;
    }
    // A named target goes to the control, which resolves the name itself. An absent or empty name
    // (value_or gives empty) navigates this frame.
    if (!targetFrameName.ToText().value_or(u"").empty()) {
        return browser->Navigate2(url, flags, targetFrameName, postData, headers);
    }
    return browser->NavigateFrame(m_frameId, url, flags, postData, headers);
}

std::shared_ptr<HtmlDocument> ChromiumFrameBrowser::Document() {
    // Each call makes a new document object, tied to the link and the frame id rather than to the
    // control.
    return Control() != nullptr ? std::make_shared<ChromiumDocument>(m_link, m_frameId) : nullptr;
}

HRESULT ChromiumFrameBrowser::ExecWB(DWORD commandId, DWORD options, const Variant* input,
                                     Variant* output) {
    ChromiumBrowser* browser = Control();
    return browser != nullptr ? browser->ExecWB(commandId, options, input, output) : E_FAIL;
}

HRESULT ChromiumFrameBrowser::GoBack() {
    ChromiumBrowser* browser = Control();
    return browser != nullptr ? browser->GoBack() : E_FAIL;
}

HRESULT ChromiumFrameBrowser::Refresh() {
    ChromiumBrowser* browser = Control();
    return browser != nullptr ? browser->ReloadFrame(m_frameId) : E_FAIL;
}

std::u16string ChromiumFrameBrowser::LocationURL() {
    ChromiumBrowser* browser = Control();
    const FrameState* frame = browser != nullptr ? browser->frames().Find(m_frameId) : nullptr;
    return frame != nullptr ? FromUtf8(frame->url) : std::u16string();
}

HWND ChromiumFrameBrowser::window() {
    ChromiumBrowser* browser = Control();
    return browser != nullptr ? browser->window() : nullptr;
}

}  // namespace zr::engine::chromium

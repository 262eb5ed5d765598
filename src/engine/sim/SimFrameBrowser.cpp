#include "engine/sim/SimFrameBrowser.h"

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/Url.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {

HRESULT SimFrameBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                                   const Variant& targetFrameName,
                                   const std::vector<BYTE>& postData, const Variant& headers) {
    const auto frame = m_frame.lock();
    SimBrowser* browser = frame ? frame->browser() : nullptr;
    if (browser == nullptr) {
        return E_FAIL;
    }
    if (!targetFrameName.ToText().value_or(u"").empty()) {
        return browser->Navigate2(url, flags, targetFrameName, postData, headers);
    }
    NavigationRequest request;
    request.url = ToUtf8(url);
    if (!Url::Parse(request.url)) {
        return E_INVALIDARG;
    }
    request.flags = flags.ToInt32().value_or(0);
    request.body.assign(postData.begin(), postData.end());
    request.method = postData.empty() ? "GET" : "POST";
    request.headers = ToUtf8(headers.ToText().value_or(u""));
    // A frame's pages are not entries of the control's history.
    request.history = HistoryAction::None;
    frame->Navigate(std::move(request));
    return S_OK;
}

std::shared_ptr<HtmlDocument> SimFrameBrowser::Document() {
    const auto frame = m_frame.lock();
    return frame ? frame->document() : nullptr;
}

HRESULT SimFrameBrowser::ExecWB(DWORD commandId, DWORD options, const Variant* input,
                                Variant* output) {
    const auto frame = m_frame.lock();
    SimBrowser* browser = frame ? frame->browser() : nullptr;
    return browser != nullptr ? browser->ExecWB(commandId, options, input, output) : E_FAIL;
}

HRESULT SimFrameBrowser::GoBack() {
    const auto frame = m_frame.lock();
    SimBrowser* browser = frame ? frame->browser() : nullptr;
    return browser != nullptr ? browser->GoBack() : E_FAIL;
}

HRESULT SimFrameBrowser::Refresh() {
    const auto frame = m_frame.lock();
    const auto document = frame ? frame->document() : nullptr;
    if (!document || frame->browser() == nullptr) {
        return E_FAIL;
    }
    NavigationRequest request;
    request.url = document->urlText();
    request.history = HistoryAction::None;
    request.raiseBeforeNavigate = false;
    frame->Navigate(std::move(request));
    return S_OK;
}

std::u16string SimFrameBrowser::LocationURL() {
    const auto frame = m_frame.lock();
    const auto document = frame ? frame->document() : nullptr;
    return document ? FromUtf8(document->urlText()) : std::u16string();
}

HWND SimFrameBrowser::window() {
    const auto frame = m_frame.lock();
    SimBrowser* browser = frame ? frame->browser() : nullptr;
    return browser != nullptr ? browser->window() : nullptr;
}

}  // namespace zr::engine::sim

#include "engine/webbrowser/FrameBrowser.h"

#include "engine/webbrowser/BrowserCalls.h"

namespace zr::engine::webbrowser {

FrameBrowser::FrameBrowser(ComPtr<IWebBrowser2> frame, ::HWND window)
    : m_frame(std::move(frame)), m_window(window) {}

HRESULT FrameBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                                const Variant& targetFrameName, const std::vector<BYTE>& postData,
                                const Variant& headers) {
    return NavigateBrowser(m_frame.Get(), url, flags, targetFrameName, postData, headers);
}

std::shared_ptr<HtmlDocument> FrameBrowser::Document() {
    return DocumentOfBrowser(m_frame.Get());
}

HRESULT FrameBrowser::ExecWB(DWORD commandId, DWORD options, const Variant* input,
                             Variant* output) {
    return ExecBrowserCommand(m_frame.Get(), commandId, options, input, output);
}

HRESULT FrameBrowser::GoBack() {
    return m_frame ? m_frame->GoBack() : E_FAIL;
}

HRESULT FrameBrowser::Refresh() {
    return m_frame ? m_frame->Refresh() : E_FAIL;
}

std::u16string FrameBrowser::LocationURL() {
    return LocationOfBrowser(m_frame.Get());
}

HWND FrameBrowser::window() {
    return reinterpret_cast<HWND>(m_window);
}

IDispatch* FrameBrowser::comObject() const {
    return m_frame.Get();
}

}  // namespace zr::engine::webbrowser

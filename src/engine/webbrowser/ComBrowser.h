// One HTML control, in place in a container window of the host: the engine interface's
// WebBrowser over the control's IWebBrowser2.
#pragma once

#include "engine/webbrowser/BrowserEventSink.h"
#include "engine/webbrowser/BrowserSite.h"
#include "engine/webbrowser/ComDispatch.h"

namespace zr::engine::webbrowser {

class ComBrowser final : public WebBrowser, public ComBacked {
public:
    // Creates the container window and the control in it; null when either fails.
    static std::unique_ptr<ComBrowser> Create(const BrowserCreation& creation);
    ~ComBrowser() override;
    ComBrowser(const ComBrowser&) = delete;
    ComBrowser& operator=(const ComBrowser&) = delete;

    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    std::shared_ptr<HtmlDocument> Document() override;
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override;
// winuser.h renames TranslateAccelerator to TranslateAcceleratorA; the engine interface's method
// keeps its own name.
#pragma push_macro("TranslateAccelerator")
#undef TranslateAccelerator
    HRESULT TranslateAccelerator(const MSG& message) override;
#pragma pop_macro("TranslateAccelerator")

    IDispatch* comObject() const override {
        return m_browser.Get();
    }

    // The container's size changed: the control follows it.
    void FitToContainer();
    // The container got the focus: the control takes it (its document window, its caret).
    void TakeFocus();
    // The container is being destroyed: the control leaves it first.
    void Close();

private:
    explicit ComBrowser(::HWND container);
    bool Activate(const BrowserCreation& creation);

    ::HWND m_container;
    BrowserSite* m_site = nullptr;
    BrowserEventSink* m_sink = nullptr;
    ComPtr<IOleObject> m_object;
    ComPtr<IOleInPlaceObject> m_inPlace;
    ComPtr<IWebBrowser2> m_browser;
    ComPtr<IConnectionPoint> m_events;
    ::DWORD m_eventsCookie = 0;
};

}  // namespace zr::engine::webbrowser

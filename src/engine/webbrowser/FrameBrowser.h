// A frame's own browser object, as the control names it in the frame's BeforeNavigate2: the host
// tells a frame's navigation from the top-level one by it, and navigates the frame (not the
// whole control) through it.
#pragma once

#include "engine/webbrowser/ComDispatch.h"

namespace zr::engine::webbrowser {

class FrameBrowser final : public WebBrowser, public ComBacked {
public:
    // `window` is the control's container window, which the frame is drawn in.
    FrameBrowser(ComPtr<IWebBrowser2> frame, ::HWND window);

    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    // The frame's document.
    std::shared_ptr<HtmlDocument> Document() override;
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override;

    IDispatch* comObject() const override;

private:
    ComPtr<IWebBrowser2> m_frame;
    ::HWND m_window;
};

}  // namespace zr::engine::webbrowser

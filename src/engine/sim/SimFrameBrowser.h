// A frame's own browser object, as the control hands one out with each navigation of a frame:
// the host tells a frame's navigation from the top-level window's by it, and navigates the frame
// (not the whole control) through it.
#pragma once

#include <memory>

#include "engine/WebBrowser.h"

namespace zr::engine::sim {

class BrowsingContext;

class SimFrameBrowser final : public WebBrowser {
public:
    explicit SimFrameBrowser(std::weak_ptr<BrowsingContext> frame) : m_frame(std::move(frame)) {}

    // Navigates this frame (a named target: that frame of the control). E_FAIL once the frame
    // is gone.
    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    // The frame's document.
    std::shared_ptr<HtmlDocument> Document() override;
    // The edit commands and Back are the control's.
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    // Loads the frame's page again.
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override;

private:
    std::weak_ptr<BrowsingContext> m_frame;
};

}  // namespace zr::engine::sim

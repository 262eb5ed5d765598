// A frame's own browser object, handed to the host with each navigation of that frame: the host
// tells a frame's navigation from the page's by it, and navigates the frame (never the whole
// control) through it. It holds the control only through the link, so it outlives it safely.
#pragma once

#include <memory>
#include <string>

#include "engine/WebBrowser.h"
#include "engine/chromium/ChromiumBrowser.h"

namespace zr::engine::chromium {

class ChromiumFrameBrowser final : public WebBrowser {
public:
    ChromiumFrameBrowser(std::shared_ptr<BrowserLink> link, std::string frameId)
        : m_link(std::move(link)), m_frameId(std::move(frameId)) {}

    // Navigates this frame (a named target: that frame of the control). E_FAIL once the frame
    // or the control is gone.
    HRESULT Navigate2(std::u16string_view url, const Variant& flags, const Variant& targetFrameName,
                      const std::vector<BYTE>& postData, const Variant& headers) override;
    std::shared_ptr<HtmlDocument> Document() override;
    // The edit commands and Back are the control's.
    HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) override;
    HRESULT GoBack() override;
    // Loads the frame's page again.
    HRESULT Refresh() override;
    std::u16string LocationURL() override;
    HWND window() override;

private:
    // The control, while it lives and still holds the frame.
    ChromiumBrowser* Control() const;

    std::shared_ptr<BrowserLink> m_link;
    std::string m_frameId;
};

}  // namespace zr::engine::chromium

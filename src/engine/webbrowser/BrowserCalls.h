// The engine interface's calls on one of the control's browser objects (IWebBrowser2): the
// control's own, or the one a frame's BeforeNavigate2 names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/webbrowser/ComPtr.h"

namespace zr::engine::webbrowser {

HRESULT NavigateBrowser(IWebBrowser2* browser, std::u16string_view url, const Variant& flags,
                        const Variant& targetFrameName, const std::vector<BYTE>& postData,
                        const Variant& headers);
// The browser object's document; null when it has none (yet) or it is no HTML document.
std::shared_ptr<HtmlDocument> DocumentOfBrowser(IWebBrowser2* browser);
HRESULT ExecBrowserCommand(IWebBrowser2* browser, DWORD commandId, DWORD options,
                           const Variant* input, Variant* output);
std::u16string LocationOfBrowser(IWebBrowser2* browser);

}  // namespace zr::engine::webbrowser

// The browser control: what the host calls. It is a dispatch object too, so that a thin window
// wrapper can reach "Document" (203) and "Navigate2" (500) by dispatch id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Dispatch.h"

namespace zr::engine {

class HtmlDocument;

inline constexpr DISPID DISPID_GOBACK = 100;
inline constexpr DISPID DISPID_DOCUMENT = 203;
inline constexpr DISPID DISPID_LOCATIONURL = 211;
inline constexpr DISPID DISPID_NAVIGATE2 = 500;
inline constexpr DISPID DISPID_REFRESH = -550;

// Navigate2 flags.
inline constexpr LONG navOpenInNewWindow = 0x1;
inline constexpr LONG navNoHistory = 0x2;
inline constexpr LONG navNoReadFromCache = 0x4;
inline constexpr LONG navNoWriteToCache = 0x8;

class WebBrowser : public Dispatch {
public:
    // Navigates the control, or the frame that `targetFrameName` names. `flags`,
    // `targetFrameName` and `headers` may be empty variants. An empty `postData` means no body
    // (a GET); otherwise the bytes are posted exactly. BeforeNavigate2 is raised before this
    // returns; the page then loads through the message loop.
    virtual HRESULT Navigate2(std::u16string_view url, const Variant& flags,
                              const Variant& targetFrameName, const std::vector<BYTE>& postData,
                              const Variant& headers) = 0;
    // The top-level document; null before the first document exists.
    virtual std::shared_ptr<HtmlDocument> Document() = 0;
    // The edit commands: OLECMDID_CUT, _COPY, _PASTE, _SELECTALL.
    virtual HRESULT ExecWB(DWORD commandId, DWORD options, const Variant* input,
                           Variant* output) = 0;
    // E_FAIL when there is no earlier page.
    virtual HRESULT GoBack() = 0;
    virtual HRESULT Refresh() = 0;
    virtual std::u16string LocationURL() = 0;
    // The control's window.
    virtual HWND window() = 0;
    // Offers a key message to the control before it is dispatched (Tab between fields, its
    // keyboard shortcuts): S_OK when the control took it. An engine whose window handles its
    // keys as they arrive takes none.
    virtual HRESULT TranslateAccelerator(const MSG& message) {
        (void)message;
        return S_FALSE;
    }

    // Dispatch access to Document, Navigate2 (with an empty post-data argument), GoBack,
    // Refresh and LocationURL.
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;
};

}  // namespace zr::engine

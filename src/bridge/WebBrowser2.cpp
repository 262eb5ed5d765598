#include "bridge/WebBrowser2.h"

#include <array>

#include "engine/WebBrowser.h"
#include "framework/CException.h"
#include "framework/COleControlSite.h"
#include "platform/Input.h"
#include "platform/Text.h"

namespace zr {

BOOL CWebBrowser2::Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(CLSID_WebBrowser, windowName, style, rect, parent, id);
}

std::shared_ptr<engine::Dispatch> CWebBrowser2::GetDocument() {
    if (GetControlUnknown() == nullptr) {
        return nullptr;
    }
    engine::Variant document;
    InvokeHelper(engine::DISPID_DOCUMENT, engine::DISPATCH_PROPERTYGET, {}, &document);
    return document.AsObject();
}

void CWebBrowser2::Navigate2(const engine::Variant& url, const engine::Variant& flags,
                             const engine::Variant& targetFrameName,
                             const engine::Variant& postData, const engine::Variant& headers) {
    const std::array<engine::Variant, 5> arguments{url, flags, targetFrameName, postData, headers};
    InvokeHelper(engine::DISPID_NAVIGATE2, engine::DISPATCH_METHOD, arguments, nullptr);
}

BOOL CWebBrowser2::TranslateKey(MSG* msg) {
    const COleControlSite* site = GetControlSite();
    engine::WebBrowser* browser = site != nullptr ? site->GetBrowser() : nullptr;
    return browser != nullptr && browser->TranslateAccelerator(*msg) == S_OK ? TRUE : FALSE;
}

void CWebBrowser2::NavigateTopWithoutHistory(const std::string& url) {
    try {
        Navigate2(engine::Variant::String(AnsiToWide(url)),
                  engine::Variant::Int32(engine::navNoHistory | engine::navNoWriteToCache),
                  engine::Variant::String(u"_top"), engine::Variant(), engine::Variant());
    } catch (const CException&) {
    }
}

void CWebBrowser2::FillClient(int cx, int cy) {
    if (m_hWnd != nullptr) {
        MoveWindow(0, 0, cx, cy, TRUE);
    }
}

BOOL PreTranslateForBrowserDialog(CWnd& dialog, CWebBrowser2& browser, MSG* msg) {
    const bool enterOrEscape =
        msg->message == WM_KEYDOWN && (msg->wParam == static_cast<WPARAM>(VK_RETURN) ||
                                       msg->wParam == static_cast<WPARAM>(VK_ESCAPE));
    return enterOrEscape ? browser.TranslateKey(msg) : dialog.CWnd::PreTranslateMessage(msg);
}

}  // namespace zr

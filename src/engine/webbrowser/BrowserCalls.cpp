#include "engine/webbrowser/BrowserCalls.h"

#include <cstring>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/HtmlAdapters.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

// A post body as the control takes it: a one-dimensional array of bytes.
void ToPostData(const std::vector<BYTE>& body, VARIANT* out) {
    ::VariantInit(out);
    if (body.empty()) {
        return;
    }
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<::ULONG>(body.size()));
    void* data = nullptr;
    if (array == nullptr || FAILED(::SafeArrayAccessData(array, &data))) {
        if (array != nullptr) {
            ::SafeArrayDestroy(array);
        }
        return;
    }
    std::memcpy(data, body.data(), body.size());
    ::SafeArrayUnaccessData(array);
    V_VT(out) = VT_ARRAY | VT_UI1;
    V_ARRAY(out) = array;
}

}  // namespace

HRESULT NavigateBrowser(IWebBrowser2* browser, std::u16string_view url, const Variant& flags,
                        const Variant& targetFrameName, const std::vector<BYTE>& postData,
                        const Variant& headers) {
    if (browser == nullptr) {
        return E_FAIL;
    }
    ScopedVariant address;
    ToVariant(Variant::String(std::u16string(url)), address.Get());
    ScopedVariant flagsValue;
    ToVariant(flags, flagsValue.Get());
    ScopedVariant target;
    ToVariant(targetFrameName, target.Get());
    ScopedVariant body;
    ToPostData(postData, body.Get());
    ScopedVariant headerText;
    ToVariant(headers, headerText.Get());
    return browser->Navigate2(address.Get(), flagsValue.Get(), target.Get(), body.Get(),
                              headerText.Get());
}

std::shared_ptr<HtmlDocument> DocumentOfBrowser(IWebBrowser2* browser) {
    if (browser == nullptr) {
        return nullptr;
    }
    ComPtr<IDispatch> document;
    if (FAILED(browser->get_Document(document.Receive())) || !document) {
        return nullptr;
    }
    auto html = document.As<IHTMLDocument2>(::IID_IHTMLDocument2);
    return html ? std::make_shared<ComHtmlDocument>(std::move(html)) : nullptr;
}

HRESULT ExecBrowserCommand(IWebBrowser2* browser, DWORD commandId, DWORD options,
                           const Variant* input, Variant* output) {
    if (browser == nullptr) {
        return E_FAIL;
    }
    ScopedVariant in;
    if (input != nullptr) {
        ToVariant(*input, in.Get());
    }
    ScopedVariant out;
    const ::HRESULT hr = browser->ExecWB(
        static_cast<OLECMDID>(commandId), static_cast<OLECMDEXECOPT>(options),
        input != nullptr ? in.Get() : nullptr, output != nullptr ? out.Get() : nullptr);
    if (output != nullptr) {
        *output = ValueOf(out.value());
    }
    return hr;
}

std::u16string LocationOfBrowser(IWebBrowser2* browser) {
    Bstr url;
    if (browser == nullptr || FAILED(browser->get_LocationURL(url.Receive()))) {
        return {};
    }
    return url.Text();
}

}  // namespace zr::engine::webbrowser

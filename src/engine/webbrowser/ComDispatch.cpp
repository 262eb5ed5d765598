#include "engine/webbrowser/ComDispatch.h"

#include <vector>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/HostObjectDispatch.h"
#include "engine/webbrowser/HtmlAdapters.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {

HRESULT ComGetIDsOfNames(IDispatch* object, std::u16string_view name, LCID locale, DISPID* id) {
    if (object == nullptr) {
        return E_POINTER;
    }
    std::u16string text(name);
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(text.data())};
    ::DISPID found = DISPID_UNKNOWN;
    const ::HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, locale, &found);
    *id = found;
    return hr;
}

HRESULT ComInvoke(IDispatch* object, DISPID id, LCID locale, WORD flags,
                  std::span<const Variant> arguments, Variant* result) {
    if (object == nullptr) {
        return E_POINTER;
    }
    std::vector<VARIANT> reversed(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        ToVariant(arguments[i], &reversed[arguments.size() - 1 - i]);
    }
    ::DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }
    ScopedVariant answer;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const ::HRESULT hr = object->Invoke(id, IID_NULL, locale, flags, &parameters, answer.Get(),
                                        &exception, &badArgument);
    for (VARIANT& argument : reversed) {
        ::VariantClear(&argument);
    }
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrHelpFile);
    if (SUCCEEDED(hr) && result != nullptr) {
        *result = ValueOf(answer.value());
    }
    return hr;
}

std::shared_ptr<Dispatch> WrapComObject(IUnknown* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (std::shared_ptr<Dispatch> own = HostObjectDispatch::EngineObjectOf(object)) {
        return own;
    }
    ComPtr<IUnknown> unknown(object);
    if (auto document = unknown.As<IHTMLDocument2>(::IID_IHTMLDocument2)) {
        return std::make_shared<ComHtmlDocument>(std::move(document));
    }
    if (auto window = unknown.As<IHTMLWindow2>(IID_IHTMLWindow2)) {
        return std::make_shared<ComHtmlWindow>(std::move(window));
    }
    if (auto dispatch = unknown.As<IDispatch>(IID_IDispatch)) {
        return std::make_shared<ComScriptObject>(std::move(dispatch));
    }
    return nullptr;
}

IDispatch* ComObjectFor(const std::shared_ptr<Dispatch>& object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (const auto* backed = dynamic_cast<const ComBacked*>(object.get())) {
        IDispatch* held = backed->comObject();
        if (held != nullptr) {
            held->AddRef();
        }
        return held;
    }
    return HostObjectDispatch::Create(object);
}

}  // namespace zr::engine::webbrowser

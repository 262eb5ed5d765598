#include "engine/webbrowser/HostObjectDispatch.h"

#include <vector>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

// The object's own identity, asked for by EngineObjectOf: {5A1E3C0B-7D2F-4E8A-9B61-3C04F1D2A7E9}.
constexpr ::IID kHostObjectIdentity = {
    0x5a1e3c0b, 0x7d2f, 0x4e8a, {0x9b, 0x61, 0x3c, 0x04, 0xf1, 0xd2, 0xa7, 0xe9}};

}  // namespace

IDispatch* HostObjectDispatch::Create(std::shared_ptr<Dispatch> object) {
    return new HostObjectDispatch(std::move(object));
}

std::shared_ptr<Dispatch> HostObjectDispatch::EngineObjectOf(IUnknown* object) {
    HostObjectDispatch* own = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(kHostObjectIdentity, reinterpret_cast<void**>(&own))) ||
        own == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Dispatch> engineObject = own->m_object;
    own->Release();
    return engineObject;
}

::HRESULT STDMETHODCALLTYPE HostObjectDispatch::QueryInterface(const ::IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kHostObjectIdentity) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

::ULONG STDMETHODCALLTYPE HostObjectDispatch::AddRef() {
    return m_references.Add();
}

::ULONG STDMETHODCALLTYPE HostObjectDispatch::Release() {
    const ::ULONG left = m_references.Drop();
    if (left == 0) {
        delete this;
    }
    return left;
}

::HRESULT STDMETHODCALLTYPE HostObjectDispatch::GetTypeInfoCount(::UINT* count) {
    return NoTypeInfoCount(count);
}

::HRESULT STDMETHODCALLTYPE HostObjectDispatch::GetTypeInfo(::UINT /*index*/, ::LCID /*locale*/,
                                                            ITypeInfo** info) {
    return NoTypeInfo(info);
}

::HRESULT STDMETHODCALLTYPE HostObjectDispatch::GetIDsOfNames(const ::IID& /*iid*/, LPOLESTR* names,
                                                              ::UINT count, ::LCID locale,
                                                              ::DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) {
        return E_INVALIDARG;
    }
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = m_object->GetIDsOfNames(TextOf(names[0]), locale, &id);
    ids[0] = id;
    // The host's methods take no named arguments.
    for (::UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    if (FAILED(hr)) {
        return hr;
    }
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

::HRESULT STDMETHODCALLTYPE HostObjectDispatch::Invoke(::DISPID id, const ::IID& /*iid*/,
                                                       ::LCID locale, ::WORD flags,
                                                       DISPPARAMS* parameters, VARIANT* result,
                                                       EXCEPINFO* exception, ::UINT* badArgument) {
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // A put names its value DISPID_PROPERTYPUT; no other named argument is understood.
    if (parameters->cNamedArgs > (put ? 1u : 0u) ||
        (put &&
         (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))) {
        return DISP_E_NONAMEDARGS;
    }
    // The parameter block lists the arguments last first; the host takes them first first.
    std::vector<Variant> arguments;
    arguments.reserve(parameters->cArgs);
    for (::UINT i = parameters->cArgs; i > 0; --i) {
        std::optional<Variant> argument = FromVariant(parameters->rgvarg[i - 1]);
        if (!argument) {
            if (badArgument != nullptr) {
                *badArgument = i - 1;
            }
            return DISP_E_TYPEMISMATCH;
        }
        arguments.push_back(std::move(*argument));
    }
    const WORD kind = put ? DISPATCH_PROPERTYPUT : static_cast<WORD>(flags);
    Variant answer;
    const HRESULT hr = m_object->Invoke(id, locale, kind, arguments, &answer);
    if (FAILED(hr)) {
        if (exception != nullptr && hr == DISP_E_EXCEPTION) {
            *exception = EXCEPINFO{};
            exception->scode = E_FAIL;
        }
        return hr;
    }
    if (result != nullptr) {
        ToVariant(answer, result);
    }
    return S_OK;
}

}  // namespace zr::engine::webbrowser

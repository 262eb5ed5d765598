// One of the host's own objects (window.external, an object a host method returns) as an
// automation object that page scripts call: names through GetIDsOfNames, calls through Invoke,
// arguments converted as the control hands them over.
#pragma once

#include <memory>

#include "engine/webbrowser/ComHeaders.h"
#include "engine/webbrowser/ComObject.h"

namespace zr::engine::webbrowser {

class HostObjectDispatch final : public IDispatch {
public:
    // A new automation object over `object`, with one reference for the caller.
    static IDispatch* Create(std::shared_ptr<Dispatch> object);
    // The host object behind `object` when it is one of these; null otherwise.
    static std::shared_ptr<Dispatch> EngineObjectOf(IUnknown* object);

    // IUnknown
    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& iid, void** object) override;
    ::ULONG STDMETHODCALLTYPE AddRef() override;
    ::ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(::UINT* count) override;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfo(::UINT index, ::LCID locale, ITypeInfo** info) override;
    ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(const ::IID& iid, LPOLESTR* names, ::UINT count,
                                              ::LCID locale, ::DISPID* ids) override;
    ::HRESULT STDMETHODCALLTYPE Invoke(::DISPID id, const ::IID& iid, ::LCID locale, ::WORD flags,
                                       DISPPARAMS* parameters, VARIANT* result,
                                       EXCEPINFO* exception, ::UINT* badArgument) override;

private:
    explicit HostObjectDispatch(std::shared_ptr<Dispatch> object) : m_object(std::move(object)) {}
    ~HostObjectDispatch() = default;

    ReferenceCount m_references;
    std::shared_ptr<Dispatch> m_object;
};

}  // namespace zr::engine::webbrowser

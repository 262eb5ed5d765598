// The control's outgoing events (DWebBrowserEvents2), received by dispatch id and handed to the
// host's WebBrowserEvents with their arguments unpacked: text as UTF-16, the post body as its
// bytes, the cancel flags written back. Events of the control's frames arrive here too and go to
// the host like the top-level browser's, as the engine interface has them.
#pragma once

#include <vector>

#include "engine/webbrowser/ComObject.h"
#include "engine/webbrowser/ComPtr.h"

namespace zr::engine::webbrowser {

class BrowserEventSink final : public IDispatch {
public:
    // `events` may be null.
    explicit BrowserEventSink(WebBrowserEvents* events);

    // The host's sink is going: later events are ignored.
    void Detach();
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
    ~BrowserEventSink() = default;
    void Dispatch(::DISPID id, const DISPPARAMS& parameters);

    ReferenceCount m_references;
    WebBrowserEvents* m_events;
};

// The post body a BeforeNavigate2 event carries: the bytes of the byte array its PostData
// argument refers to; empty when it refers to none.
std::vector<BYTE> PostBodyOf(const VARIANT& postData);

}  // namespace zr::engine::webbrowser

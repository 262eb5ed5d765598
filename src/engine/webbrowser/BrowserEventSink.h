// The control's outgoing events (DWebBrowserEvents2), received by dispatch id and handed to the
// host's WebBrowserEvents with their arguments unpacked: text as UTF-16, the post body as its
// bytes, the cancel flags written back. Events of the control's frames arrive here too and go to
// the host like the top-level browser's, as the engine interface has them; BeforeNavigate2 names
// the navigating window's browser object, so that the host can tell a frame's navigation.
#pragma once

#include <vector>

#include "engine/webbrowser/ComObject.h"
#include "engine/webbrowser/ComPtr.h"

namespace zr::engine::webbrowser {

class BrowserEventSink final : public IDispatch {
public:
    // `events` may be null. `control` is the engine object of the control whose events these are
    // and `controlBrowser` the control's own browser object; both outlive the connection.
    BrowserEventSink(WebBrowserEvents* events, WebBrowser* control, IWebBrowser2* controlBrowser);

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
    // The engine object for the browser object a BeforeNavigate2 names: the control itself for
    // the top-level window (lent for the call), a FrameBrowser for a frame's.
    std::shared_ptr<engine::Dispatch> NavigatingBrowser(const VARIANT& argument) const;

    ReferenceCount m_references;
    WebBrowserEvents* m_events;
    WebBrowser* m_control;
    ::HWND m_controlWindow;
    IUnknown* m_controlIdentity = nullptr;  // compared only, never called
};

// The post body a BeforeNavigate2 event carries: the bytes of the byte array its PostData
// argument refers to; empty when it refers to none.
std::vector<BYTE> PostBodyOf(const VARIANT& postData);

}  // namespace zr::engine::webbrowser

// The host's side of one control: its client site, in-place site and frame, and the host
// interfaces the control looks for on the site (IDocHostUIHandler, IDocHostShowUI,
// IOleCommandTarget, and IDispatch for the ambient properties). Each call goes to the engine
// interface's ControlSite; a site that offers none of the host interfaces refuses their queries,
// and the control then uses its own menus, boxes and defaults.
#pragma once

#include "engine/webbrowser/ComHeaders.h"
#include "engine/webbrowser/ComObject.h"

namespace zr::engine::webbrowser {

class BrowserSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IDocHostUIHandler,
                          public IDocHostShowUI,
                          public IOleCommandTarget,
                          public IDispatch {
public:
    // `container` is the window the control is placed in; `site` may be null.
    BrowserSite(::HWND container, ControlSite* site);

    // The control is going: later calls answer as a site that offers nothing.
    void Detach();
    // The in-place object whose rectangles follow the container's.
    void SetInPlaceObject(IOleInPlaceObject* object);

    // IUnknown
    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& iid, void** object) override;
    ::ULONG STDMETHODCALLTYPE AddRef() override;
    ::ULONG STDMETHODCALLTYPE Release() override;

    // IOleClientSite
    ::HRESULT STDMETHODCALLTYPE SaveObject() override;
    ::HRESULT STDMETHODCALLTYPE GetMoniker(::DWORD assign, ::DWORD which,
                                           IMoniker** moniker) override;
    ::HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    ::HRESULT STDMETHODCALLTYPE ShowObject() override;
    ::HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL show) override;
    ::HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleWindow (for the in-place site and the frame)
    ::HRESULT STDMETHODCALLTYPE GetWindow(::HWND* window) override;
    ::HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL enter) override;

    // IOleInPlaceSite
    ::HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    ::HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    ::HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    ::HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                                 IOleInPlaceUIWindow** document, LPRECT position,
                                                 LPRECT clip,
                                                 LPOLEINPLACEFRAMEINFO frameInfo) override;
    ::HRESULT STDMETHODCALLTYPE Scroll(::SIZE extent) override;
    ::HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL undoable) override;
    ::HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    ::HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    ::HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    ::HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override;

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, borders or tool space to share.
    ::HRESULT STDMETHODCALLTYPE GetBorder(LPRECT border) override;
    ::HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    ::HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override;
    ::HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object,
                                                LPCOLESTR name) override;
    ::HRESULT STDMETHODCALLTYPE InsertMenus(::HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    ::HRESULT STDMETHODCALLTYPE SetMenu(::HMENU shared, HOLEMENU descriptor,
                                        ::HWND activeObject) override;
    ::HRESULT STDMETHODCALLTYPE RemoveMenus(::HMENU shared) override;
    ::HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR text) override;
    ::HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, ::WORD id) override;

    // IDocHostUIHandler (EnableModeless also serves the frame)
    ::HRESULT STDMETHODCALLTYPE ShowContextMenu(::DWORD menuId, ::POINT* point,
                                                IUnknown* commandTarget,
                                                IDispatch* element) override;
    ::HRESULT STDMETHODCALLTYPE GetHostInfo(::DOCHOSTUIINFO* info) override;
    ::HRESULT STDMETHODCALLTYPE ShowUI(::DWORD id, IOleInPlaceActiveObject* activeObject,
                                       IOleCommandTarget* commandTarget, IOleInPlaceFrame* frame,
                                       IOleInPlaceUIWindow* document) override;
    ::HRESULT STDMETHODCALLTYPE HideUI() override;
    ::HRESULT STDMETHODCALLTYPE UpdateUI() override;
    ::HRESULT STDMETHODCALLTYPE EnableModeless(WINBOOL enable) override;
    ::HRESULT STDMETHODCALLTYPE OnDocWindowActivate(WINBOOL activate) override;
    ::HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(WINBOOL activate) override;
    ::HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window,
                                             WINBOOL frameWindow) override;
    ::HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG message, const ::GUID* group,
                                                     ::DWORD commandId) override;
    ::HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, ::DWORD reserved) override;
    ::HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* target,
                                              IDropTarget** replacement) override;
    ::HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
    ::HRESULT STDMETHODCALLTYPE TranslateUrl(::DWORD translate, ::LPWSTR url,
                                             ::LPWSTR* translated) override;
    ::HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* data,
                                                 IDataObject** replacement) override;

    // IDocHostShowUI
    ::HRESULT STDMETHODCALLTYPE ShowMessage(::HWND window, LPOLESTR text, LPOLESTR caption,
                                            ::DWORD type, LPOLESTR helpFile, ::DWORD helpContext,
                                            ::LRESULT* result) override;
    ::HRESULT STDMETHODCALLTYPE ShowHelp(::HWND window, LPOLESTR helpFile, ::UINT command,
                                         ::DWORD data, ::POINT point,
                                         IDispatch* objectHit) override;

    // IOleCommandTarget
    ::HRESULT STDMETHODCALLTYPE QueryStatus(const ::GUID* group, ::ULONG count, OLECMD* commands,
                                            OLECMDTEXT* text) override;
    ::HRESULT STDMETHODCALLTYPE Exec(const ::GUID* group, ::DWORD commandId, ::DWORD options,
                                     VARIANT* input, VARIANT* output) override;

    // IDispatch: the ambient properties, read by dispatch id
    ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(::UINT* count) override;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfo(::UINT index, ::LCID locale, ITypeInfo** info) override;
    ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(const ::IID& iid, LPOLESTR* names, ::UINT count,
                                              ::LCID locale, ::DISPID* ids) override;
    ::HRESULT STDMETHODCALLTYPE Invoke(::DISPID id, const ::IID& iid, ::LCID locale, ::WORD flags,
                                       DISPPARAMS* parameters, VARIANT* result,
                                       EXCEPINFO* exception, ::UINT* badArgument) override;

private:
    ~BrowserSite() = default;
    DocHostUIHandler* uiHandler() const;
    DocHostShowUI* showUI() const;
    OleCommandTarget* commandTarget() const;

    ReferenceCount m_references;
    ::HWND m_container;
    ControlSite* m_site;
    IOleInPlaceObject* m_inPlaceObject = nullptr;  // borrowed while the control is active
};

}  // namespace zr::engine::webbrowser

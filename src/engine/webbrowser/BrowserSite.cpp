#include "engine/webbrowser/BrowserSite.h"

#include <cstring>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/ComDispatch.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

MSG ToEngineMessage(const ::MSG& message) {
    return MSG{reinterpret_cast<HWND>(message.hwnd),
               message.message,
               message.wParam,
               message.lParam,
               static_cast<DWORD>(message.time),
               POINT{static_cast<LONG>(message.pt.x), static_cast<LONG>(message.pt.y)}};
}

// winuser.h renames TranslateAccelerator to TranslateAcceleratorA, the COM interfaces' methods
// with it; the engine interface's method keeps its own name.
#pragma push_macro("TranslateAccelerator")
#undef TranslateAccelerator
HRESULT AskHostAboutKey(DocHostUIHandler& handler, const ::MSG& message) {
    return handler.TranslateAccelerator(ToEngineMessage(message));
}
#pragma pop_macro("TranslateAccelerator")

}  // namespace

BrowserSite::BrowserSite(::HWND container, ControlSite* site)
    : m_container(container), m_site(site) {}

void BrowserSite::Detach() {
    m_site = nullptr;
    m_inPlaceObject = nullptr;
}

void BrowserSite::SetInPlaceObject(IOleInPlaceObject* object) {
    m_inPlaceObject = object;
}

DocHostUIHandler* BrowserSite::uiHandler() const {
    return m_site != nullptr ? m_site->docHostUIHandler() : nullptr;
}

DocHostShowUI* BrowserSite::showUI() const {
    return m_site != nullptr ? m_site->docHostShowUI() : nullptr;
}

OleCommandTarget* BrowserSite::commandTarget() const {
    return m_site != nullptr ? m_site->commandTarget() : nullptr;
}

// --- IUnknown ------------------------------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::QueryInterface(const ::IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (iid == IID_IDocHostUIHandler && uiHandler() != nullptr) {
        *object = static_cast<IDocHostUIHandler*>(this);
    } else if (iid == IID_IDocHostShowUI && showUI() != nullptr) {
        *object = static_cast<IDocHostShowUI*>(this);
    } else if (iid == IID_IOleCommandTarget && commandTarget() != nullptr) {
        *object = static_cast<IOleCommandTarget*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

::ULONG STDMETHODCALLTYPE BrowserSite::AddRef() {
    return m_references.Add();
}

::ULONG STDMETHODCALLTYPE BrowserSite::Release() {
    const ::ULONG left = m_references.Drop();
    if (left == 0) {
        delete this;
    }
    return left;
}

// --- IOleClientSite ------------------------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::SaveObject() {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetMoniker(::DWORD /*assign*/, ::DWORD /*which*/,
                                                    IMoniker** moniker) {
    if (moniker != nullptr) {
        *moniker = nullptr;
    }
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetContainer(IOleContainer** container) {
    if (container != nullptr) {
        *container = nullptr;
    }
    return E_NOINTERFACE;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::ShowObject() {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnShowWindow(WINBOOL /*show*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::RequestNewObjectLayout() {
    return E_NOTIMPL;
}

// --- IOleWindow, IOleInPlaceSite -----------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::GetWindow(::HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = m_container;
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::ContextSensitiveHelp(WINBOOL /*enter*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::CanInPlaceActivate() {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnInPlaceActivate() {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnUIActivate() {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetWindowContext(IOleInPlaceFrame** frame,
                                                          IOleInPlaceUIWindow** document,
                                                          LPRECT position, LPRECT clip,
                                                          LPOLEINPLACEFRAMEINFO frameInfo) {
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
        frameInfo == nullptr) {
        return E_POINTER;
    }
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;
    ::GetClientRect(m_container, position);
    *clip = *position;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = ::GetAncestor(m_container, GA_ROOT);
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::Scroll(::SIZE /*extent*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnUIDeactivate(WINBOOL /*undoable*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnInPlaceDeactivate() {
    m_inPlaceObject = nullptr;
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::DiscardUndoState() {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::DeactivateAndUndo() {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnPosRectChange(LPCRECT position) {
    if (m_inPlaceObject != nullptr && position != nullptr) {
        m_inPlaceObject->SetObjectRects(position, position);
    }
    return S_OK;
}

// --- IOleInPlaceUIWindow, IOleInPlaceFrame -------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::GetBorder(LPRECT /*border*/) {
    return INPLACE_E_NOTOOLSPACE;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS /*widths*/) {
    return INPLACE_E_NOTOOLSPACE;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::SetBorderSpace(LPCBORDERWIDTHS /*widths*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::SetActiveObject(IOleInPlaceActiveObject* /*object*/,
                                                         LPCOLESTR /*name*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::InsertMenus(::HMENU /*shared*/,
                                                     LPOLEMENUGROUPWIDTHS /*widths*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::SetMenu(::HMENU /*shared*/, HOLEMENU /*descriptor*/,
                                                 ::HWND /*activeObject*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::RemoveMenus(::HMENU /*shared*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::SetStatusText(LPCOLESTR /*text*/) {
    return S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::TranslateAccelerator(LPMSG /*message*/, ::WORD /*id*/) {
    return S_FALSE;
}

// --- IDocHostUIHandler ---------------------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::ShowContextMenu(::DWORD menuId, ::POINT* point,
                                                         IUnknown* /*commandTarget*/,
                                                         IDispatch* /*element*/) {
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr || point == nullptr) {
        return E_NOTIMPL;
    }
    return handler->ShowContextMenu(
        menuId, POINT{static_cast<LONG>(point->x), static_cast<LONG>(point->y)});
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetHostInfo(::DOCHOSTUIINFO* info) {
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr || info == nullptr) {
        return E_NOTIMPL;
    }
    DOCHOSTUIINFO answer{sizeof(DOCHOSTUIINFO), 0, 0};
    const HRESULT hr = handler->GetHostInfo(&answer);
    if (SUCCEEDED(hr)) {
        info->dwFlags = answer.dwFlags;
        info->dwDoubleClick = answer.dwDoubleClick;
    }
    return hr;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::ShowUI(::DWORD /*id*/,
                                                IOleInPlaceActiveObject* /*activeObject*/,
                                                IOleCommandTarget* /*commandTarget*/,
                                                IOleInPlaceFrame* /*frame*/,
                                                IOleInPlaceUIWindow* /*document*/) {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->ShowUI() : S_FALSE;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::HideUI() {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->HideUI() : S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::UpdateUI() {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->UpdateUI() : S_OK;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::EnableModeless(WINBOOL enable) {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->EnableModeless(enable) : E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnDocWindowActivate(WINBOOL activate) {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->OnDocWindowActivate(activate) : E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::OnFrameWindowActivate(WINBOOL activate) {
    DocHostUIHandler* handler = uiHandler();
    return handler != nullptr ? handler->OnFrameWindowActivate(activate) : E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::ResizeBorder(LPCRECT /*border*/,
                                                      IOleInPlaceUIWindow* /*window*/,
                                                      WINBOOL /*frameWindow*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::TranslateAccelerator(LPMSG message,
                                                              const ::GUID* /*group*/,
                                                              ::DWORD /*commandId*/) {
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr || message == nullptr) {
        return S_FALSE;
    }
    return AskHostAboutKey(*handler, *message);
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetOptionKeyPath(LPOLESTR* key, ::DWORD /*reserved*/) {
    if (key == nullptr) {
        return E_POINTER;
    }
    *key = nullptr;
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr) {
        return E_NOTIMPL;
    }
    std::u16string path;
    const HRESULT hr = handler->GetOptionKeyPath(&path);
    if (hr == S_OK && !path.empty()) {
        *key = TaskAllocatedCopy(path);
        return *key != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    return hr == S_OK ? S_FALSE : hr;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetDropTarget(IDropTarget* /*target*/,
                                                       IDropTarget** replacement) {
    if (replacement != nullptr) {
        *replacement = nullptr;
    }
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetExternal(IDispatch** external) {
    if (external == nullptr) {
        return E_POINTER;
    }
    *external = nullptr;
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr) {
        return E_NOTIMPL;
    }
    std::shared_ptr<Dispatch> object;
    const HRESULT hr = handler->GetExternal(&object);
    if (FAILED(hr)) {
        return hr;
    }
    *external = ComObjectFor(object);
    return *external != nullptr ? S_OK : E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::TranslateUrl(::DWORD /*translate*/, ::LPWSTR url,
                                                      ::LPWSTR* translated) {
    if (translated == nullptr) {
        return E_POINTER;
    }
    *translated = nullptr;
    DocHostUIHandler* handler = uiHandler();
    if (handler == nullptr || url == nullptr) {
        return S_FALSE;
    }
    std::u16string replacement;
    if (handler->TranslateUrl(TextOf(url), &replacement) != S_OK) {
        return S_FALSE;
    }
    *translated = TaskAllocatedCopy(replacement);
    return *translated != nullptr ? S_OK : E_OUTOFMEMORY;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::FilterDataObject(IDataObject* /*data*/,
                                                          IDataObject** replacement) {
    if (replacement != nullptr) {
        *replacement = nullptr;
    }
    return E_NOTIMPL;
}

// --- IDocHostShowUI ------------------------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::ShowMessage(::HWND window, LPOLESTR text, LPOLESTR caption,
                                                     ::DWORD type, LPOLESTR /*helpFile*/,
                                                     ::DWORD /*helpContext*/, ::LRESULT* result) {
    DocHostShowUI* host = showUI();
    if (host == nullptr) {
        return S_FALSE;
    }
    LRESULT answer = 0;
    const HRESULT hr = host->ShowMessage(reinterpret_cast<HWND>(window), TextOf(text),
                                         TextOf(caption), type, &answer);
    if (result != nullptr) {
        *result = answer;
    }
    return hr;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::ShowHelp(::HWND window, LPOLESTR helpFile, ::UINT command,
                                                  ::DWORD data, ::POINT point,
                                                  IDispatch* /*objectHit*/) {
    DocHostShowUI* host = showUI();
    if (host == nullptr) {
        return S_FALSE;
    }
    return host->ShowHelp(reinterpret_cast<HWND>(window), TextOf(helpFile), command,
                          static_cast<DWORD>(data),
                          POINT{static_cast<LONG>(point.x), static_cast<LONG>(point.y)});
}

// --- IOleCommandTarget ---------------------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::QueryStatus(const ::GUID* /*group*/, ::ULONG /*count*/,
                                                     OLECMD* /*commands*/, OLECMDTEXT* /*text*/) {
    return OLECMDERR_E_NOTSUPPORTED;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::Exec(const ::GUID* group, ::DWORD commandId,
                                              ::DWORD options, VARIANT* input, VARIANT* output) {
    OleCommandTarget* target = commandTarget();
    if (target == nullptr) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    GUID engineGroup{};
    if (group != nullptr) {
        static_assert(sizeof(::GUID) == sizeof(GUID));
        std::memcpy(&engineGroup, group, sizeof engineGroup);
    }
    std::optional<Variant> in;
    if (input != nullptr) {
        in = ValueOf(*input);
    }
    Variant out;
    const HRESULT hr = target->Exec(group != nullptr ? &engineGroup : nullptr, commandId, options,
                                    in ? &*in : nullptr, output != nullptr ? &out : nullptr);
    if (output != nullptr && !out.IsEmpty()) {
        ::VariantClear(output);
        ToVariant(out, output);
    }
    return hr;
}

// --- IDispatch: ambient properties ---------------------------------------------------------

::HRESULT STDMETHODCALLTYPE BrowserSite::GetTypeInfoCount(::UINT* count) {
    return NoTypeInfoCount(count);
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetTypeInfo(::UINT /*index*/, ::LCID /*locale*/,
                                                     ITypeInfo** info) {
    return NoTypeInfo(info);
}

::HRESULT STDMETHODCALLTYPE BrowserSite::GetIDsOfNames(const ::IID& /*iid*/, LPOLESTR* /*names*/,
                                                       ::UINT count, ::LCID /*locale*/,
                                                       ::DISPID* ids) {
    for (::UINT i = 0; ids != nullptr && i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

::HRESULT STDMETHODCALLTYPE BrowserSite::Invoke(::DISPID id, const ::IID& /*iid*/,
                                                ::LCID /*locale*/, ::WORD flags,
                                                DISPPARAMS* /*parameters*/, VARIANT* result,
                                                EXCEPINFO* /*exception*/, ::UINT* /*badArgument*/) {
    if ((flags & DISPATCH_PROPERTYGET) == 0 || m_site == nullptr) {
        return DISP_E_MEMBERNOTFOUND;
    }
    Variant answer;
    if (!m_site->OnAmbientProperty(static_cast<DISPID>(id), &answer)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (result != nullptr) {
        ToVariant(answer, result);
    }
    return S_OK;
}

}  // namespace zr::engine::webbrowser

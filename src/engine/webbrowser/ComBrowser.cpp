#include "engine/webbrowser/ComBrowser.h"

#include <cstring>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/HtmlAdapters.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

constexpr const char* kContainerClass = "ZrWebBrowserHost";
constexpr const wchar_t* kHostName = L"Ardentis Zeruru";

LRESULT CALLBACK ContainerProc(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
    auto* browser = reinterpret_cast<ComBrowser*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (browser != nullptr) {
        switch (message) {
            case WM_SIZE:
                browser->FitToContainer();
                break;
            case WM_SETFOCUS:
                browser->TakeFocus();
                break;
            case WM_DESTROY:
                browser->Close();
                ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
                break;
            default:
                break;
        }
    }
    if (message == WM_ERASEBKGND) {
        return 1;  // the control paints all of it
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterContainerClass(::HINSTANCE instance) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExA(instance, kContainerClass, &existing)) {
        return true;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = kContainerClass;
    return ::RegisterClassExA(&windowClass) != 0;
}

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

std::unique_ptr<ComBrowser> ComBrowser::Create(const BrowserCreation& creation) {
    const ::HINSTANCE instance = ::GetModuleHandleA(nullptr);
    if (!RegisterContainerClass(instance)) {
        return nullptr;
    }
    const ::HWND container = ::CreateWindowExA(
        0, kContainerClass, "", creation.style | WS_CLIPCHILDREN, creation.rect.left,
        creation.rect.top, creation.rect.right - creation.rect.left,
        creation.rect.bottom - creation.rect.top, reinterpret_cast<::HWND>(creation.parent),
        reinterpret_cast<::HMENU>(static_cast<::UINT_PTR>(creation.controlId)), instance, nullptr);
    if (container == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ComBrowser> browser(new ComBrowser(container));
    if (!browser->Activate(creation)) {
        return nullptr;  // the destructor takes the window down again
    }
    return browser;
}

ComBrowser::ComBrowser(::HWND container) : m_container(container) {
    ::SetWindowLongPtrA(m_container, GWLP_USERDATA, reinterpret_cast<::LONG_PTR>(this));
}

bool ComBrowser::Activate(const BrowserCreation& creation) {
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(m_object.Receive())))) {
        return false;
    }
    m_site = new BrowserSite(m_container, creation.site);
    // The control asks the site for its host interfaces and ambient properties here.
    if (FAILED(m_object->SetClientSite(m_site))) {
        return false;
    }
    m_object->SetHostNames(kHostName, nullptr);
    ::OleSetContainedObject(m_object.Get(), TRUE);
    ::RECT area{};
    ::GetClientRect(m_container, &area);
    if (FAILED(
            m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, m_container, &area))) {
        return false;
    }
    m_inPlace = m_object.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    m_site->SetInPlaceObject(m_inPlace.Get());
    m_browser = m_object.As<IWebBrowser2>(IID_IWebBrowser2);
    if (!m_browser) {
        return false;
    }
    m_sink = new BrowserEventSink(creation.events);
    const auto points = m_object.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!points ||
        FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, m_events.Receive())) ||
        FAILED(m_events->Advise(m_sink, &m_eventsCookie))) {
        m_events.Reset();
        return false;
    }
    return true;
}

ComBrowser::~ComBrowser() {
    Close();
    if (::IsWindow(m_container)) {
        ::SetWindowLongPtrA(m_container, GWLP_USERDATA, 0);
        ::DestroyWindow(m_container);
    }
}

void ComBrowser::Close() {
    if (m_events) {
        m_events->Unadvise(m_eventsCookie);
        m_events.Reset();
    }
    if (m_sink != nullptr) {
        m_sink->Detach();
        m_sink->Release();
        m_sink = nullptr;
    }
    m_browser.Reset();
    if (m_inPlace) {
        m_inPlace->InPlaceDeactivate();
        m_inPlace.Reset();
    }
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_object.Reset();
    }
    if (m_site != nullptr) {
        m_site->Detach();
        m_site->Release();
        m_site = nullptr;
    }
}

void ComBrowser::FitToContainer() {
    if (m_inPlace) {
        ::RECT area{};
        ::GetClientRect(m_container, &area);
        m_inPlace->SetObjectRects(&area, &area);
    }
}

void ComBrowser::TakeFocus() {
    if (m_object && m_site != nullptr) {
        ::RECT area{};
        ::GetClientRect(m_container, &area);
        m_object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, m_site, 0, m_container, &area);
    }
}

HRESULT ComBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                              const Variant& targetFrameName, const std::vector<BYTE>& postData,
                              const Variant& headers) {
    if (!m_browser) {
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
    return m_browser->Navigate2(address.Get(), flagsValue.Get(), target.Get(), body.Get(),
                                headerText.Get());
}

std::shared_ptr<HtmlDocument> ComBrowser::Document() {
    if (!m_browser) {
        return nullptr;
    }
    ComPtr<IDispatch> document;
    if (FAILED(m_browser->get_Document(document.Receive())) || !document) {
        return nullptr;
    }
    auto html = document.As<IHTMLDocument2>(::IID_IHTMLDocument2);
    return html ? std::make_shared<ComHtmlDocument>(std::move(html)) : nullptr;
}

HRESULT ComBrowser::ExecWB(DWORD commandId, DWORD options, const Variant* input, Variant* output) {
    if (!m_browser) {
        return E_FAIL;
    }
    ScopedVariant in;
    if (input != nullptr) {
        ToVariant(*input, in.Get());
    }
    ScopedVariant out;
    const ::HRESULT hr = m_browser->ExecWB(
        static_cast<OLECMDID>(commandId), static_cast<OLECMDEXECOPT>(options),
        input != nullptr ? in.Get() : nullptr, output != nullptr ? out.Get() : nullptr);
    if (output != nullptr) {
        *output = ValueOf(out.value());
    }
    return hr;
}

HRESULT ComBrowser::GoBack() {
    return m_browser ? m_browser->GoBack() : E_FAIL;
}

HRESULT ComBrowser::Refresh() {
    return m_browser ? m_browser->Refresh() : E_FAIL;
}

std::u16string ComBrowser::LocationURL() {
    Bstr url;
    if (!m_browser || FAILED(m_browser->get_LocationURL(url.Receive()))) {
        return {};
    }
    return url.Text();
}

HWND ComBrowser::window() {
    return reinterpret_cast<HWND>(m_container);
}

#pragma push_macro("TranslateAccelerator")
#undef TranslateAccelerator
HRESULT ComBrowser::TranslateAccelerator(const MSG& message) {
    const auto active = m_object.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    if (!active) {
        return S_FALSE;
    }
    ::MSG copy{reinterpret_cast<::HWND>(message.hwnd),
               message.message,
               message.wParam,
               message.lParam,
               message.time,
               {message.pt.x, message.pt.y}};
    // The control's interface was declared under winuser.h's name for the method.
    return active->TranslateAcceleratorA(&copy) == S_OK ? S_OK : S_FALSE;
}
#pragma pop_macro("TranslateAccelerator")

}  // namespace zr::engine::webbrowser

#include "engine/webbrowser/BrowserEventSink.h"

#include <cstring>

#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/ComDispatch.h"
#include "engine/webbrowser/VariantConversion.h"

namespace zr::engine::webbrowser {
namespace {

// The number of arguments of each event the sink unpacks, as the event interface declares it.
struct EventShape {
    ::DISPID id;
    ::UINT arguments;
};
constexpr EventShape kEventShapes[] = {
    {DISPID_STATUSTEXTCHANGE, 1},  {DISPID_DOWNLOADCOMPLETE, 0}, {DISPID_COMMANDSTATECHANGE, 2},
    {DISPID_DOWNLOADBEGIN, 0},     {DISPID_PROGRESSCHANGE, 2},   {DISPID_PROPERTYCHANGE, 1},
    {DISPID_TITLECHANGE, 1},       {DISPID_BEFORENAVIGATE2, 7},  {DISPID_NEWWINDOW2, 2},
    {DISPID_NAVIGATECOMPLETE2, 2}, {DISPID_ONQUIT, 0},           {DISPID_ONVISIBLE, 1},
    {DISPID_DOCUMENTCOMPLETE, 2},  {DISPID_WINDOWCLOSING, 2},    {DISPID_NAVIGATEERROR, 5},
};

bool HasShape(::DISPID id, ::UINT count) {
    for (const EventShape& shape : kEventShapes) {
        if (shape.id == id) {
            return shape.arguments == count;
        }
    }
    return false;
}

// The argument at `position` in the event's declaration: the block lists them last first.
const VARIANT& Argument(const DISPPARAMS& parameters, ::UINT position) {
    return parameters.rgvarg[parameters.cArgs - 1 - position];
}

std::u16string TextArgument(const VARIANT& argument) {
    const VARIANT& value = Dereferenced(argument);
    if (V_VT(&value) == VT_BSTR) {
        return TextOf(V_BSTR(&value), ::SysStringLen(V_BSTR(&value)));
    }
    if (V_VT(&value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(&value) != nullptr) {
        return TextOf(*V_BSTRREF(&value), ::SysStringLen(*V_BSTRREF(&value)));
    }
    return {};
}

LONG LongArgument(const VARIANT& argument) {
    const std::optional<Variant> value = FromVariant(argument);
    return value ? value->ToInt32().value_or(0) : 0;
}

bool BoolArgument(const VARIANT& argument) {
    const std::optional<Variant> value = FromVariant(argument);
    return value && value->ToBool().value_or(false);
}

// A cancel argument: a reference to a VARIANT_BOOL the handler may set.
class CancelFlag {
public:
    explicit CancelFlag(const VARIANT& argument)
        : m_flag(V_VT(&argument) == (VT_BYREF | VT_BOOL) ? V_BOOLREF(&argument) : nullptr),
          m_value(m_flag != nullptr && *m_flag != VARIANT_FALSE) {}
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;
    ~CancelFlag() {
        if (m_flag != nullptr) {
            *m_flag = m_value ? VARIANT_TRUE : VARIANT_FALSE;
        }
    }
    bool& value() { return m_value; }

private:
    VARIANT_BOOL* m_flag;
    bool m_value;
};

}  // namespace

std::vector<BYTE> PostBodyOf(const VARIANT& postData) {
    const VARIANT& value = Dereferenced(postData);
    const VARTYPE type = V_VT(&value);
    if ((type & VT_ARRAY) == 0) {
        return {};
    }
    SAFEARRAY* array = (type & VT_BYREF) != 0
                           ? (V_ARRAYREF(&value) != nullptr ? *V_ARRAYREF(&value) : nullptr)
                           : V_ARRAY(&value);
    if (array == nullptr || ::SafeArrayGetDim(array) != 1 || ::SafeArrayGetElemsize(array) != 1) {
        return {};
    }
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(::SafeArrayGetLBound(array, 1, reinterpret_cast<long*>(&lower))) ||
        FAILED(::SafeArrayGetUBound(array, 1, reinterpret_cast<long*>(&upper))) || upper < lower) {
        return {};
    }
    void* data = nullptr;
    if (FAILED(::SafeArrayAccessData(array, &data))) {
        return {};
    }
    const auto* bytes = static_cast<const BYTE*>(data);
    std::vector<BYTE> body(bytes, bytes + (static_cast<std::size_t>(upper - lower) + 1));
    ::SafeArrayUnaccessData(array);
    return body;
}

BrowserEventSink::BrowserEventSink(WebBrowserEvents* events) : m_events(events) {}

void BrowserEventSink::Detach() {
    m_events = nullptr;
}

::HRESULT STDMETHODCALLTYPE BrowserEventSink::QueryInterface(const ::IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

::ULONG STDMETHODCALLTYPE BrowserEventSink::AddRef() {
    return m_references.Add();
}

::ULONG STDMETHODCALLTYPE BrowserEventSink::Release() {
    const ::ULONG left = m_references.Drop();
    if (left == 0) {
        delete this;
    }
    return left;
}

::HRESULT STDMETHODCALLTYPE BrowserEventSink::GetTypeInfoCount(::UINT* count) {
    return NoTypeInfoCount(count);
}

::HRESULT STDMETHODCALLTYPE BrowserEventSink::GetTypeInfo(::UINT /*index*/, ::LCID /*locale*/,
                                                          ITypeInfo** info) {
    return NoTypeInfo(info);
}

::HRESULT STDMETHODCALLTYPE BrowserEventSink::GetIDsOfNames(const ::IID& /*iid*/,
                                                            LPOLESTR* /*names*/, ::UINT /*count*/,
                                                            ::LCID /*locale*/, ::DISPID* /*ids*/) {
    return E_NOTIMPL;
}

::HRESULT STDMETHODCALLTYPE BrowserEventSink::Invoke(::DISPID id, const ::IID& /*iid*/,
                                                     ::LCID /*locale*/, ::WORD /*flags*/,
                                                     DISPPARAMS* parameters, VARIANT* /*result*/,
                                                     EXCEPINFO* /*exception*/,
                                                     ::UINT* /*badArgument*/) {
    // Every event is received; those the host does not handle, or that come malformed, are
    // ignored.
    if (m_events != nullptr && parameters != nullptr && HasShape(id, parameters->cArgs)) {
        // The handler may release the control (and this sink) while it runs.
        const ComPtr<IDispatch> keepAlive(this);
        Dispatch(id, *parameters);
    }
    return S_OK;
}

void BrowserEventSink::Dispatch(::DISPID id, const DISPPARAMS& parameters) {
    WebBrowserEvents& events = *m_events;
    switch (id) {
        case DISPID_BEFORENAVIGATE2: {
            CancelFlag cancel(Argument(parameters, 6));
            events.BeforeNavigate2(
                TextArgument(Argument(parameters, 1)), LongArgument(Argument(parameters, 2)),
                TextArgument(Argument(parameters, 3)), PostBodyOf(Argument(parameters, 4)),
                TextArgument(Argument(parameters, 5)), cancel.value());
            return;
        }
        case DISPID_NEWWINDOW2: {
            const VARIANT& browserOut = Argument(parameters, 0);
            CancelFlag cancel(Argument(parameters, 1));
            std::shared_ptr<engine::Dispatch> browser;
            events.NewWindow2(&browser, cancel.value());
            if (browser != nullptr && V_VT(&browserOut) == (VT_BYREF | VT_DISPATCH) &&
                V_DISPATCHREF(&browserOut) != nullptr) {
                *V_DISPATCHREF(&browserOut) = ComObjectFor(browser);
            }
            return;
        }
        case DISPID_NAVIGATECOMPLETE2:
            events.NavigateComplete2(TextArgument(Argument(parameters, 1)));
            return;
        case DISPID_DOCUMENTCOMPLETE:
            events.DocumentComplete(TextArgument(Argument(parameters, 1)));
            return;
        case DISPID_NAVIGATEERROR: {
            CancelFlag cancel(Argument(parameters, 4));
            events.NavigateError(TextArgument(Argument(parameters, 1)),
                                 TextArgument(Argument(parameters, 2)),
                                 LongArgument(Argument(parameters, 3)), cancel.value());
            return;
        }
        case DISPID_STATUSTEXTCHANGE:
            events.StatusTextChange(TextArgument(Argument(parameters, 0)));
            return;
        case DISPID_TITLECHANGE:
            events.TitleChange(TextArgument(Argument(parameters, 0)));
            return;
        case DISPID_COMMANDSTATECHANGE:
            events.CommandStateChange(LongArgument(Argument(parameters, 0)),
                                      BoolArgument(Argument(parameters, 1)));
            return;
        case DISPID_PROGRESSCHANGE:
            events.ProgressChange(LongArgument(Argument(parameters, 0)),
                                  LongArgument(Argument(parameters, 1)));
            return;
        case DISPID_DOWNLOADBEGIN:
            events.DownloadBegin();
            return;
        case DISPID_DOWNLOADCOMPLETE:
            events.DownloadComplete();
            return;
        case DISPID_PROPERTYCHANGE:
            events.PropertyChange(TextArgument(Argument(parameters, 0)));
            return;
        case DISPID_WINDOWCLOSING: {
            CancelFlag cancel(Argument(parameters, 1));
            events.WindowClosing(BoolArgument(Argument(parameters, 0)), cancel.value());
            return;
        }
        case DISPID_ONQUIT:
            events.OnQuit();
            return;
        case DISPID_ONVISIBLE:
            events.OnVisible(BoolArgument(Argument(parameters, 0)));
            return;
        default:
            return;
    }
}

}  // namespace zr::engine::webbrowser

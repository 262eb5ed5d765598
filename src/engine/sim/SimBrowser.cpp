#include "engine/sim/SimBrowser.h"

#include "engine/OleCommandTarget.h"
#include "engine/sim/AccessibleDocument.h"
#include "engine/sim/BrowserWindow.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/EngineDialogs.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/SimWindow.h"
#include "engine/sim/TextEditing.h"
#include "engine/sim/Url.h"
#include "engine/sim/Utf.h"
#include "platform/User.h"

namespace zr::engine::sim {
namespace {

std::vector<BYTE> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

SimBrowser::SimBrowser(SimEngine& engine, TaskRunner& runner, EngineDialogs& dialogs,
                       ControlSite* site, WebBrowserEvents* events, HWND window)
    : m_engine(engine),
      m_runner(runner),
      m_dialogs(dialogs),
      m_site(site),
      m_events(events),
      m_window(window) {
    m_top = std::make_shared<BrowsingContext>(*this, nullptr, "", nullptr);
    m_engine.Register(*this);
    if (m_window != nullptr) {
        m_getObjectMessage = RegisterWindowMessageA("WM_HTML_GETOBJECT");
    }
    ReadAmbientProperties();
    if (DocHostUIHandler* handler = uiHandler()) {
        DOCHOSTUIINFO info{sizeof(DOCHOSTUIINFO), 0, 0};
        if (handler->GetHostInfo(&info) == S_OK) {
            m_hostInfo = info;
        }
    }
}

SimBrowser::~SimBrowser() {
    m_alive.reset();
    m_top->Detach();
    m_engine.Unregister(*this);
    if (m_window != nullptr) {
        BrowserWindow::Attach(m_window, nullptr);
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
    }
}

void SimBrowser::TakeFocus() {
    if (m_window != nullptr && GetFocus() != m_window) {
        SetFocus(m_window);
    }
}

bool SimBrowser::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_NCDESTROY) {
        // The host's window went first; the browser lives on without a window.
        BrowserWindow::Attach(m_window, nullptr);
        m_window = nullptr;
        return false;
    }
    if (message == m_getObjectMessage && message != 0) {
        // Another program (or the system's results hand-back) asks for the page.
        *result = RegisterAccessibleDocument(*this);
        return true;
    }
    return m_input.OnMessage(m_window, message, wParam, lParam, result);
}

template <class Raise>
bool SimBrowser::Fire(Raise&& raise) {
    if (m_events == nullptr) {
        return true;
    }
    std::weak_ptr<int> alive = m_alive;
    raise(*m_events);
    return !alive.expired();
}

// --- the control's operations ------------------------------------------------------------------

HRESULT SimBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                              const Variant& targetFrameName, const std::vector<BYTE>& postData,
                              const Variant& headers) {
    NavigationRequest request;
    request.url = ToUtf8(url);
    // An address without a scheme is taken as a web address, as the control does.
    if (!Url::Parse(request.url)) {
        request.url = "http://" + request.url;
        if (!Url::Parse(request.url)) {
            return E_INVALIDARG;
        }
    }
    request.flags = flags.ToInt32().value_or(0);
    request.body.assign(postData.begin(), postData.end());
    request.method = postData.empty() ? "GET" : "POST";
    request.headers = ToUtf8(headers.ToText().value_or(u""));
    request.history =
        (request.flags & navNoHistory) != 0 ? HistoryAction::Replace : HistoryAction::Push;
    const std::string target = ToUtf8(targetFrameName.ToText().value_or(u""));
    request.reportedTarget = target;
    if ((request.flags & navOpenInNewWindow) != 0 || target == "_blank") {
        OpenNewWindow(request.url);
        return S_OK;
    }
    BrowsingContext* context = m_top.get();
    if (!target.empty() && target != "_self" && target != "_top" && target != "_parent") {
        context = m_top->FindFrame(target);
        if (context == nullptr) {
            OpenNewWindow(request.url);
            return S_OK;
        }
    }
    context->Navigate(std::move(request));
    return S_OK;
}

std::shared_ptr<HtmlDocument> SimBrowser::Document() {
    return m_top->document();
}

std::shared_ptr<SimDocument> SimBrowser::FocusedDocument() const {
    auto document = m_top->document();
    BrowsingContext* context = m_top.get();
    while (document && document->focused() != nullptr) {
        const DomNode* focused = document->focused();
        BrowsingContext* inner = nullptr;
        for (const auto& child : context->children()) {
            if (child->frameElement() == focused) {
                inner = child.get();
            }
        }
        if (inner == nullptr || !inner->document()) {
            break;
        }
        context = inner;
        document = inner->document();
    }
    return document;
}

HRESULT SimBrowser::ExecWB(DWORD commandId, DWORD /*options*/, const Variant* /*input*/,
                           Variant* /*output*/) {
    auto document = FocusedDocument();
    DomNode* node = document ? document->focused() : nullptr;
    const bool editable = node != nullptr && node->IsTextEdit();
    switch (commandId) {
        case OLECMDID_CUT:
            RecordCommand("cut");
            if (editable) {
                m_engine.clipboard() = SelectedText(*node);
                DeleteBackward(document->tree(), *node);
            }
            return S_OK;
        case OLECMDID_COPY:
            RecordCommand("copy");
            if (editable) {
                m_engine.clipboard() = SelectedText(*node);
            }
            return S_OK;
        case OLECMDID_PASTE:
            RecordCommand("paste");
            if (editable) {
                InsertText(document->tree(), *node, m_engine.clipboard());
            }
            return S_OK;
        case OLECMDID_SELECTALL:
            RecordCommand("select all");
            if (editable) {
                SelectAll(*node);
            }
            return S_OK;
        default:
            return OLECMDERR_E_NOTSUPPORTED;
    }
}

HRESULT SimBrowser::GoBack() {
    if (!m_history.CanGoBack()) {
        return E_FAIL;
    }
    m_top->Navigate(m_history.BackRequest());
    return S_OK;
}

HRESULT SimBrowser::Refresh() {
    if (m_history.current() < 0) {
        return S_OK;
    }
    m_top->Navigate(m_history.ReloadRequest());
    return S_OK;
}

std::u16string SimBrowser::LocationURL() {
    auto document = m_top->document();
    return document ? FromUtf8(document->urlText()) : std::u16string();
}

// --- host callbacks ----------------------------------------------------------------------------

void SimBrowser::ReadAmbientProperties() {
    ++m_ambient.queries;
    if (m_site == nullptr) {
        return;
    }
    Variant value;
    if (m_site->OnAmbientProperty(DISPID_AMBIENT_DLCONTROL, &value)) {
        m_ambient.dlControl = value.ToInt32().value_or(0);
    }
    if (m_site->OnAmbientProperty(DISPID_AMBIENT_USERMODE, &value)) {
        m_ambient.userMode = value.ToBool().value_or(true);
    }
    if (m_site->OnAmbientProperty(DISPID_AMBIENT_OFFLINEIFNOTCONNECTED, &value)) {
        m_ambient.offlineIfNotConnected = value.ToBool().value_or(false);
    }
    if (m_site->OnAmbientProperty(DISPID_AMBIENT_SILENT, &value)) {
        m_ambient.silent = value.ToBool().value_or(false);
    }
}

int SimBrowser::ShowMessage(std::u16string_view text, std::u16string_view caption, UINT type) {
    if (DocHostShowUI* showUI = m_site != nullptr ? m_site->docHostShowUI() : nullptr) {
        LRESULT result = 0;
        if (showUI->ShowMessage(m_window, text, caption, type, &result) == S_OK) {
            return static_cast<int>(result);
        }
    }
    return m_dialogs.ShowBox(m_window, text, caption, type);
}

std::shared_ptr<Dispatch> SimBrowser::OpenNewWindow(const std::string& url) {
    std::shared_ptr<Dispatch> browser;
    bool cancel = false;
    if (!FireNewWindow2(&browser, cancel)) {
        return nullptr;
    }
    if (cancel) {
        m_newWindows.push_back(url + " (refused)");
        return nullptr;
    }
    auto other = QueryInterface<WebBrowser>(browser);
    if (!other) {
        m_newWindows.push_back(url + " (no window)");
        return nullptr;
    }
    m_newWindows.push_back(url + " (opened)");
    other->Navigate2(FromUtf8(url), Variant(), Variant(), {}, Variant());
    auto* simulated = dynamic_cast<SimBrowser*>(other.get());
    return simulated != nullptr ? simulated->top().window() : nullptr;
}

// --- events ------------------------------------------------------------------------------------

bool SimBrowser::FireBeforeNavigate2(const std::shared_ptr<Dispatch>& browser,
                                     const std::string& url, LONG flags, const std::string& target,
                                     const std::string& body, const std::string& headers,
                                     bool& cancel) {
    return Fire([&](WebBrowserEvents& events) {
        events.BeforeNavigate2(browser, FromUtf8(url), flags, FromUtf8(target), Bytes(body),
                               FromUtf8(headers), cancel);
    });
}

bool SimBrowser::FireNewWindow2(std::shared_ptr<Dispatch>* browser, bool& cancel) {
    return Fire([&](WebBrowserEvents& events) { events.NewWindow2(browser, cancel); });
}

bool SimBrowser::FireNavigateComplete2(const std::string& url) {
    return Fire([&](WebBrowserEvents& events) { events.NavigateComplete2(FromUtf8(url)); });
}

bool SimBrowser::FireDocumentComplete(const std::string& url) {
    return Fire([&](WebBrowserEvents& events) { events.DocumentComplete(FromUtf8(url)); });
}

bool SimBrowser::FireNavigateError(const std::string& url, const std::string& frame,
                                   LONG statusCode, bool& cancel) {
    return Fire([&](WebBrowserEvents& events) {
        events.NavigateError(FromUtf8(url), FromUtf8(frame), statusCode, cancel);
    });
}

bool SimBrowser::FireStatusTextChange(const std::string& text) {
    return Fire([&](WebBrowserEvents& events) { events.StatusTextChange(FromUtf8(text)); });
}

bool SimBrowser::FireTitleChange(const std::string& title) {
    return Fire([&](WebBrowserEvents& events) { events.TitleChange(FromUtf8(title)); });
}

bool SimBrowser::FireCommandStateChange(LONG command, bool enabled) {
    return Fire([&](WebBrowserEvents& events) { events.CommandStateChange(command, enabled); });
}

bool SimBrowser::FireDownloadBegin() {
    return Fire([](WebBrowserEvents& events) { events.DownloadBegin(); });
}

bool SimBrowser::FireDownloadComplete() {
    return Fire([](WebBrowserEvents& events) { events.DownloadComplete(); });
}

bool SimBrowser::FireWindowClosing(bool& cancel) {
    return Fire([&](WebBrowserEvents& events) { events.WindowClosing(false, cancel); });
}

}  // namespace zr::engine::sim

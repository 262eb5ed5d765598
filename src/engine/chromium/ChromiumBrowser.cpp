#include "engine/chromium/ChromiumBrowser.h"

#include <algorithm>
#include <utility>

#include "engine/Utf.h"
#include "engine/chromium/Base64.h"
#include "engine/chromium/ChromiumDom.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/chromium/ChromiumFrameBrowser.h"
#include "engine/chromium/ControlWindow.h"
#include "engine/chromium/EnginePages.h"
#include "engine/chromium/HeaderLines.h"
#include "engine/chromium/PageScript.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::chromium {
namespace {

// How often the engine asks a page whether it still answers.
constexpr auto kProbeInterval = std::chrono::seconds(1);
// Printing may take longer than a script call.
constexpr auto kPrintTimeout = std::chrono::seconds(30);

}  // namespace

ChromiumBrowser::ChromiumBrowser(ChromiumEngine& engine, const BrowserCreation& creation,
                                 HWND window)
    : m_engine(engine), m_site(creation.site), m_events(creation.events), m_window(window) {
    m_link->browser = this;
    m_engine.Register(*this);
}

ChromiumBrowser::~ChromiumBrowser() {
    m_link->browser = nullptr;
    m_engine.Unregister(*this);
    if (DevToolsConnection* connection = m_engine.connection(); connection && !m_targetId.empty()) {
        connection->Send("", "Target.closeTarget", Json{{"targetId", m_targetId}});
    }
    if (m_window != nullptr && IsWindow(m_window)) {
        ControlWindow::Attach(m_window, nullptr);
        DestroyWindow(m_window);
    }
}

// --- the page ---------------------------------------------------------------------------------

bool ChromiumBrowser::Open() {
    ResetPageState();
    m_targetId = m_engine.CreateTarget();
    m_sessionId = m_engine.SessionOfTarget(m_targetId);
    if (m_targetId.empty() || m_sessionId.empty()) {
        m_targetId.clear();
        m_sessionId.clear();
        return false;
    }
    // The page's top-level frame has the target's id.
    m_frames.SetTop(m_targetId);
    return SetUpPage();
}

bool ChromiumBrowser::SetUpPage() {
    DevToolsConnection* connection = m_engine.connection();
    if (connection == nullptr) {
        return false;
    }
    const std::string reserved = "*" + ReservedPath(m_engine.token()) + "*";
    const Json documents = {{"urlPattern", "*"}, {"resourceType", "Document"}};
    Json requestStage = documents;
    requestStage["requestStage"] = "Request";
    Json responseStage = documents;
    responseStage["requestStage"] = "Response";
    const Json setUp[][2] = {
        {"Inspector.enable", Json::object()},
        {"Page.enable", Json::object()},
        {"Runtime.enable", Json::object()},
        {"Network.enable", Json::object()},
        {"Page.setBypassCSP", Json{{"enabled", true}}},
        {"Emulation.setFocusEmulationEnabled", Json{{"enabled", true}}},
        // The browser's own request for the site's icon is held too: the control asks for none.
        {"Fetch.enable",
         Json{{"patterns",
               Json::array({requestStage, responseStage,
                            Json{{"urlPattern", reserved}, {"requestStage", "Request"}},
                            Json{{"urlPattern", "*/favicon.ico"}, {"requestStage", "Request"}}})}}},
        {"Page.addScriptToEvaluateOnNewDocument",
         Json{{"source", NewDocumentScript(m_engine.token())}}},
    };
    for (const auto& command : setUp) {
        connection->Send(m_sessionId, command[0].get<std::string>(), command[1]);
    }
    ResizePage();
    const CommandResult started = connection->Call(m_sessionId, "Runtime.runIfWaitingForDebugger",
                                                   Json::object(), m_engine.options().startTimeout);
    m_probeSent = Clock::now();
    return started.ok();
}

void ChromiumBrowser::ResetPageState() {
    m_frames.Clear();
    m_hostNavigations.clear();
    m_reloading.clear();
    m_frameBrowsers.clear();
    m_pendingDocuments.clear();
    m_heldDocuments.clear();
    m_reportedRequests.clear();
    m_hasDocument = false;
    m_probePending = false;
    m_external.reset();
    m_externalAsked = false;
}

void ChromiumBrowser::ResizePage() {
    if (m_window == nullptr || m_sessionId.empty()) {
        return;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    const int width = std::max<LONG>(client.right - client.left, 1);
    const int height = std::max<LONG>(client.bottom - client.top, 1);
    SendPage(
        "Emulation.setDeviceMetricsOverride",
        Json{{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

CommandResult ChromiumBrowser::CallPage(std::string_view method, Json params) {
    DevToolsConnection* connection = m_engine.connection();
    if (connection == nullptr || m_sessionId.empty()) {
        return CommandResult{};
    }
    return connection->Call(m_sessionId, method, std::move(params), m_engine.options().hangTimeout);
}

void ChromiumBrowser::SendPage(std::string_view method, Json params) {
    if (method.starts_with("Fetch.")) {
        // The engine's answer to a held request lets it go.
        m_heldDocuments.erase(StringField(params, "requestId"));
    }
    if (DevToolsConnection* connection = m_engine.connection();
        connection && !m_sessionId.empty()) {
        connection->Send(m_sessionId, method, std::move(params));
    }
}

// --- events to the host -----------------------------------------------------------------------

template <class Raise>
bool ChromiumBrowser::Fire(Raise&& raise) {
    if (m_events == nullptr) {
        return true;
    }
    const std::weak_ptr<int> alive = m_alive;
    raise(*m_events);
    return !alive.expired();
}

bool ChromiumBrowser::FireBeforeNavigate2(const std::string& frameId, const std::string& url,
                                          LONG flags, const std::string& target,
                                          const std::string& body, const std::string& headers,
                                          bool& cancel) {
    const std::shared_ptr<Dispatch> browser = BrowserObjectOf(frameId);
    return Fire([&](WebBrowserEvents& events) {
        events.BeforeNavigate2(browser, FromUtf8(url), flags, FromUtf8(target),
                               std::vector<BYTE>(body.begin(), body.end()), FromUtf8(headers),
                               cancel);
    });
}

std::shared_ptr<Dispatch> ChromiumBrowser::BrowserObjectOf(const std::string& frameId) {
    if (m_frames.IsTop(frameId)) {
        // The control itself, lent for the call.
        return {std::shared_ptr<Dispatch>(), static_cast<Dispatch*>(this)};
    }
    std::shared_ptr<ChromiumFrameBrowser>& frame = m_frameBrowsers[frameId];
    if (frame == nullptr) {
        frame = std::make_shared<ChromiumFrameBrowser>(m_link, frameId);
    }
    return frame;
}

bool ChromiumBrowser::FireNavigateComplete2(const std::string& url) {
    return Fire([&](WebBrowserEvents& events) { events.NavigateComplete2(FromUtf8(url)); });
}

bool ChromiumBrowser::FireDocumentComplete(const std::string& url) {
    return Fire([&](WebBrowserEvents& events) { events.DocumentComplete(FromUtf8(url)); });
}

bool ChromiumBrowser::FireNavigateError(const std::string& url, const std::string& frame, LONG code,
                                        bool& cancel) {
    return Fire([&](WebBrowserEvents& events) {
        events.NavigateError(FromUtf8(url), FromUtf8(frame), code, cancel);
    });
}

// --- the control's operations -------------------------------------------------------------------

HRESULT ChromiumBrowser::Navigate2(std::u16string_view url, const Variant& flags,
                                   const Variant& targetFrameName,
                                   const std::vector<BYTE>& postData, const Variant& headers) {
    std::string address = ToUtf8(url);
    // An address without a scheme is taken as a web address, as the control does.
    if (address.find(':') == std::string::npos) {
        address = "http://" + address;
    }
    const LONG navigationFlags = flags.ToInt32().value_or(0);
    const std::string target = ToUtf8(targetFrameName.ToText().value_or(u""));
    const std::string body(postData.begin(), postData.end());
    const std::string headerText = ToUtf8(headers.ToText().value_or(u""));
    if ((navigationFlags & navOpenInNewWindow) != 0 || target == "_blank") {
        OpenNewWindow(address, body.empty() ? "GET" : "POST", body);
        return S_OK;
    }
    std::string frameId = m_frames.top();
    if (!target.empty() && target != "_self" && target != "_top" && target != "_parent") {
        const std::optional<std::string> named = m_frames.FindByName(target);
        if (!named) {
            OpenNewWindow(address, body.empty() ? "GET" : "POST", body);
            return S_OK;
        }
        frameId = *named;
    }
    NavigateIn(frameId, address, navigationFlags, target, body, headerText);
    return S_OK;
}

HRESULT ChromiumBrowser::NavigateFrame(const std::string& frameId, std::u16string_view url,
                                       const Variant& flags, const std::vector<BYTE>& postData,
                                       const Variant& headers) {
    if (m_frames.Find(frameId) == nullptr) {
        return E_FAIL;
    }
    NavigateIn(frameId, ToUtf8(url), flags.ToInt32().value_or(0), "",
               std::string(postData.begin(), postData.end()),
               ToUtf8(headers.ToText().value_or(u"")));
    return S_OK;
}

void ChromiumBrowser::NavigateIn(const std::string& frameId, const std::string& address, LONG flags,
                                 const std::string& target, const std::string& body,
                                 const std::string& headerText) {
    bool cancel = false;
    if (!FireBeforeNavigate2(frameId, address, flags, target, body, headerText, cancel) || cancel) {
        return;
    }
    HostNavigation navigation{address, body.empty() ? "GET" : "POST", body,
                              ParseHeaderLines(headerText)};
    // The host re-issues the navigation it is being asked about: the held request goes on.
    if (m_held != nullptr && m_held->request->frameId == frameId &&
        m_held->request->url == address) {
        m_held->continuation = std::move(navigation);
        return;
    }
    StartNavigation(frameId, navigation);
}

HRESULT ChromiumBrowser::ReloadFrame(const std::string& frameId) {
    const FrameState* frame = m_frames.Find(frameId);
    if (frame == nullptr || frame->url.empty()) {
        return E_FAIL;
    }
    m_reloading[frameId] = true;
    SendPage("Page.navigate", Json{{"url", frame->url}, {"frameId", frameId}});
    return S_OK;
}

void ChromiumBrowser::StartNavigation(const std::string& frameId,
                                      const HostNavigation& navigation) {
    if (m_sessionId.empty()) {
        return;
    }
    if (navigation.url.starts_with("javascript:")) {
        ExecScript(frameId, FromUtf8(navigation.url.substr(11)), nullptr);
        return;
    }
    if (navigation.url.starts_with("http:") || navigation.url.starts_with("https:")) {
        m_hostNavigations[frameId] = navigation;
    }
    Json params = {{"url", navigation.url}};
    if (!m_frames.IsTop(frameId)) {
        params["frameId"] = frameId;
    }
    const std::weak_ptr<int> alive = m_alive;
    const std::string url = navigation.url;
    m_engine.connection()->Send(
        m_sessionId, "Page.navigate", std::move(params),
        [this, alive, frameId, url](const CommandResult& result) {
            // An address the browser refuses outright never makes a request.
            if (alive.expired() || result.status != CommandResult::Status::Error) {
                return;
            }
            m_hostNavigations.erase(frameId);
            bool cancel = false;
            FireNavigateError(url, FrameName(frameId), INET_E_INVALID_URL, cancel);
        });
}

std::shared_ptr<HtmlDocument> ChromiumBrowser::Document() {
    if (!m_hasDocument) {
        return nullptr;
    }
    return std::make_shared<ChromiumDocument>(m_link, m_frames.top());
}

HRESULT ChromiumBrowser::ExecWB(DWORD commandId, DWORD /*options*/, const Variant* /*input*/,
                                Variant* /*output*/) {
    const char* command = nullptr;
    switch (commandId) {
        case OLECMDID_CUT:
            command = "cut";
            break;
        case OLECMDID_COPY:
            command = "copy";
            break;
        case OLECMDID_PASTE:
            command = "paste";
            break;
        case OLECMDID_SELECTALL:
            command = "selectAll";
            break;
        default:
            return OLECMDERR_E_NOTSUPPORTED;
    }
    RecordCommand(command);
    Evaluate(m_frames.top(), std::string("document.execCommand('") + command + "')");
    return S_OK;
}

HRESULT ChromiumBrowser::GoBack() {
    const CommandResult history = CallPage("Page.getNavigationHistory", Json::object());
    const auto index = IntegerField(history.value, "currentIndex");
    const Json& entries = ArrayField(history.value, "entries");
    if (!history.ok() || !index || *index <= 0 ||
        static_cast<std::size_t>(*index) > entries.size()) {
        return E_FAIL;
    }
    const Json& previous = entries[static_cast<std::size_t>(*index - 1)];
    // The empty page the control started with is no page to go back to.
    if (*index == 1 && StringField(previous, "url") == "about:blank") {
        return E_FAIL;
    }
    SendPage("Page.navigateToHistoryEntry",
             Json{{"entryId", IntegerField(previous, "id").value_or(0)}});
    return S_OK;
}

HRESULT ChromiumBrowser::Refresh() {
    if (!m_hasDocument) {
        return S_OK;
    }
    m_reloading[m_frames.top()] = true;
    SendPage("Page.reload", Json::object());
    return S_OK;
}

std::u16string ChromiumBrowser::LocationURL() {
    const FrameState* top = m_frames.Find(m_frames.top());
    return top != nullptr && m_hasDocument ? FromUtf8(top->url) : std::u16string();
}

// --- print, screenshot, new windows -------------------------------------------------------------

void ChromiumBrowser::Print(const std::string& frameId, bool prompt) {
    if (prompt) {
        const CommandResult title = Evaluate(frameId, "document.title");
        const std::u16string text =
            u"Print \"" + FromUtf8(StringField(ObjectField(title.value, "result"), "value")) +
            u"\"?";
        const std::weak_ptr<int> alive = m_alive;
        const int answer =
            ControlWindow::ShowEngineBox(m_window, text, u"Print", MB_OKCANCEL | MB_ICONQUESTION);
        if (alive.expired()) {
            return;
        }
        if (answer != IDOK) {
            RecordCommand("print: cancelled");
            return;
        }
    }
    DevToolsConnection* connection = m_engine.connection();
    if (connection == nullptr || m_sessionId.empty()) {
        return;
    }
    const CommandResult printed =
        connection->Call(m_sessionId, "Page.printToPDF", Json::object(), kPrintTimeout);
    if (printed.ok()) {
        m_printed.push_back(DecodeBase64(StringField(printed.value, "data")).value_or(""));
        RecordCommand("print: printed");
    }
}

std::optional<std::string> ChromiumBrowser::CaptureScreenshot() {
    const CommandResult captured = CallPage("Page.captureScreenshot", Json{{"format", "png"}});
    if (!captured.ok()) {
        return std::nullopt;
    }
    return DecodeBase64(StringField(captured.value, "data"));
}

void ChromiumBrowser::OpenNewWindow(const std::string& url, const std::string& method,
                                    const std::string& body) {
    std::shared_ptr<Dispatch> browser;
    bool cancel = false;
    if (!Fire([&](WebBrowserEvents& events) { events.NewWindow2(&browser, cancel); })) {
        return;
    }
    if (cancel) {
        m_newWindows.push_back(url + " (refused)");
        return;
    }
    const auto other = QueryInterface<WebBrowser>(browser);
    if (!other) {
        m_newWindows.push_back(url + " (no window)");
        return;
    }
    m_newWindows.push_back(url + " (opened)");
    const std::vector<BYTE> post =
        method == "POST" ? std::vector<BYTE>(body.begin(), body.end()) : std::vector<BYTE>();
    other->Navigate2(FromUtf8(url), Variant(), Variant(), post, Variant());
}

// --- health -------------------------------------------------------------------------------------

void ChromiumBrowser::CheckHealth(Clock::time_point now) {
    if (m_sessionId.empty()) {
        return;
    }
    for (auto& [requestId, pending] : m_pendingDocuments) {
        if (pending.reported || now < pending.deadline) {
            continue;
        }
        pending.reported = true;
        const std::string url = pending.url;
        const std::string frameId = pending.frameId;
        SendPage("Page.stopLoading", Json::object());
        bool cancel = false;
        if (!FireNavigateError(url, FrameName(frameId), INET_E_CONNECTION_TIMEOUT, cancel)) {
            return;
        }
        if (!cancel && m_frames.IsTop(frameId)) {
            ShowErrorPage(url, INET_E_CONNECTION_TIMEOUT);
        }
        return;  // the map may have changed meanwhile: the next tick looks again
    }
    // A page waiting for the host (in a call, or for its next document), or showing a box, is
    // not hung.
    if (!m_waitingCalls.empty() || !m_heldDocuments.empty() || m_dialogOpen > 0) {
        m_probeSent = now;
        m_probePending = false;
        return;
    }
    if (m_probePending) {
        if (now - m_probeSent > m_engine.options().hangTimeout) {
            m_probePending = false;
            OnPageLost(INET_E_CONNECTION_TIMEOUT);
        }
        return;
    }
    if (now - m_probeSent < kProbeInterval) {
        return;
    }
    m_probeSent = now;
    m_probePending = true;
    const std::weak_ptr<int> alive = m_alive;
    const std::string session = m_sessionId;
    m_engine.connection()->Send(m_sessionId, "Runtime.evaluate", Json{{"expression", "0"}},
                                [this, alive, session](const CommandResult& result) {
                                    if (!alive.expired() && session == m_sessionId &&
                                        result.status != CommandResult::Status::Closed) {
                                        m_probePending = false;
                                    }
                                });
}

void ChromiumBrowser::OnPageLost(LONG code) {
    const FrameState* top = m_frames.Find(m_frames.top());
    const std::string url = top != nullptr ? top->url : "";
    // The page goes (its renderer with it, when it hangs) and a new one takes its place.
    if (DevToolsConnection* connection = m_engine.connection(); connection && !m_targetId.empty()) {
        connection->Send("", "Target.closeTarget", Json{{"targetId", m_targetId}});
    }
    const std::weak_ptr<int> alive = m_alive;
    const bool reopened = Open();
    if (alive.expired()) {
        return;
    }
    bool cancel = false;
    if (!FireNavigateError(url, "", code, cancel)) {
        return;
    }
    if (!cancel && reopened && !url.empty()) {
        ShowErrorPage(url, code);
    }
}

void ChromiumBrowser::OnProcessLost() {
    m_sessionId.clear();
    m_targetId.clear();
    OnPageLost(INET_E_CANNOT_CONNECT);
}

void ChromiumBrowser::ShowErrorPage(const std::string& url, LONG code) {
    const std::string address = ErrorPageAddress(code, url);
    SendPage("Page.navigate", Json{{"url", address}});
}

std::string ChromiumBrowser::FrameName(const std::string& frameId) const {
    if (m_frames.IsTop(frameId)) {
        return "";
    }
    const FrameState* frame = m_frames.Find(frameId);
    return frame != nullptr ? frame->name : "";
}

}  // namespace zr::engine::chromium

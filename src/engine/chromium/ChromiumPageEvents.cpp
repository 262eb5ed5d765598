// The page's events and its synchronous requests to the host.
#include <utility>

#include "engine/Utf.h"
#include "engine/chromium/Base64.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/chromium/ControlWindow.h"
#include "engine/chromium/EnginePages.h"
#include "engine/chromium/HeaderLines.h"
#include "engine/chromium/PageScript.h"
#include "platform/User.h"

namespace zr::engine::chromium {
namespace {

// Whether the host hands on the page's own body: the same bytes, or the same with one zero byte
// after them (a host that keeps the body as text ends it with one).
bool IsPagesOwnBody(const std::string& pageBody, const std::string& hostBody) {
    // An empty page body never matches, so any host body is then sent as a new one. Example: page
    // body "a=1" (3 bytes) matches host body "a=1\0" (4 bytes), but not "a=1x".
    return !pageBody.empty() &&
           (hostBody == pageBody || (hostBody.size() == pageBody.size() + 1 &&
                                     hostBody.back() == '\0' && hostBody.starts_with(pageBody)));
}

}  // namespace

// --- the page's events --------------------------------------------------------------------------

bool ChromiumBrowser::IsUrgent(const DevToolsMessage& message) const {
    // While the engine waits for the browser, whatever the browser holds for the engine must be
    // let go at once, or both wait for each other: a page waiting for the host or for its own
    // request answers no command, and the browser keeps a page's commands back until the
    // navigation under way has arrived.
    const DevToolsConnection* connection = m_engine.connection();
    // These two events count as urgent only while the connection is inside a call.
    if (connection == nullptr || !connection->InCall()) {
        return false;
    }
    return message.method == "Page.javascriptDialogOpening" ||
           message.method == "Fetch.requestPaused";
}

void ChromiumBrowser::OnEvent(const DevToolsMessage& message) {
    // Dispatches by method name; events not listed here are ignored.
    const std::string& method = message.method;
    const Json& params = message.params;
    if (method == "Fetch.requestPaused") {
        OnRequestPaused(DecodeRequestPaused(params));
    } else if (method == "Page.frameNavigated") {
        OnFrameNavigated(DecodeFrameNavigated(params));
    } else if (method == "Page.navigatedWithinDocument") {
        // A navigation within the same document ends any host navigation waiting for that frame,
        // because no document request will come for it.
        m_hostNavigations.erase(StringField(params, "frameId"));
    } else if (method == "Page.loadEventFired") {
        // The load event names no frame, so it is taken as the top frame's.
        Complete(m_frames.top());
    } else if (method == "Page.frameStoppedLoading") {
        Complete(StringField(params, "frameId"));
    } else if (method == "Page.frameAttached") {
        // Known from here on, so that the host can navigate it through its browser object
        // before its first document arrives.
        m_frames.Frame(StringField(params, "frameId")).parentId =
            StringField(params, "parentFrameId");
    } else if (method == "Page.frameDetached") {
        m_frames.Remove(StringField(params, "frameId"));
        // Any browser object the host still holds for this frame then finds no frame, and its
        // calls fail.
        m_frameBrowsers.erase(StringField(params, "frameId"));
    } else if (method == "Network.loadingFailed") {
        OnLoadingFailed(params);
    } else if (method == "Runtime.executionContextCreated") {
        const ExecutionContext context = DecodeExecutionContext(params);
        // Only a frame's default context is recorded, so the context of an isolated world is never
        // taken for the frame's own.
        if (context.isDefault && !context.frameId.empty()) {
            m_frames.SetContext(context.frameId, context.id);
        }
    } else if (method == "Runtime.executionContextDestroyed") {
        m_frames.ForgetContext(IntegerField(params, "executionContextId").value_or(0));
    } else if (method == "Runtime.executionContextsCleared") {
        m_frames.ForgetContexts();
    } else if (method == "Runtime.exceptionThrown") {
        ReportScriptError(DecodeExceptionThrown(params));
    } else if (method == "Runtime.consoleAPICalled") {
        OnConsoleCall(DecodeConsoleCall(params));
    } else if (method == "Page.javascriptDialogOpening") {
        OnDialog(params);
    } else if (method == "Inspector.targetCrashed") {
        // A crashed page is reported as lost, with a cannot-connect error.
        OnPageLost(INET_E_CANNOT_CONNECT);
    }
}

// The order matters. Reserved host requests are checked first, whatever their type. Subresources
// other than the tab icon pass untouched. Only documents reach the host, once at the request stage
// and once at the response stage.
void ChromiumBrowser::OnRequestPaused(const PausedRequest& paused) {
    if (IsReservedRequest(paused.url, m_engine.token())) {
        OnHostRequest(paused);
    } else if (paused.resourceType != "Document" && paused.url.ends_with("/favicon.ico")) {
        // The icon the browser fetches for its tab: the control shows none, the server never
        // hears of it.
        Fail(paused);
    } else if (paused.resourceType != "Document") {
        SendPage("Fetch.continueRequest", Json{{"requestId", paused.requestId}});
    } else if (paused.responseStage()) {
        OnDocumentResponse(paused);
    } else {
        OnDocumentRequest(paused);
    }
}

void ChromiumBrowser::OnDocumentRequest(const PausedRequest& paused) {
    const std::string& frameId = paused.frameId;
    // Error-page addresses are answered with HTML made by the engine, and no server is asked.
    if (IsErrorPageAddress(paused.url)) {
        FulfillFromPages(paused, ErrorPageHtml(paused.url));
        return;
    }
    // A redirected request goes on without asking the host; the host is asked only about a
    // navigation's first request.
    if (paused.redirected) {
        Continue(paused, nullptr);
        return;
    }
    // A navigation the host started itself brings its own method, body and headers. It is used
    // once and then removed, so the frame's next request goes to the host again.
    if (auto host = m_hostNavigations.find(frameId); host != m_hostNavigations.end()) {
        const HostNavigation navigation = std::move(host->second);
        m_hostNavigations.erase(host);
        Continue(paused, &navigation);
        return;
    }
    // For a frame marked in m_reloading, erase both tests the mark and clears it, so the mark lets
    // exactly one request through without asking the host.
    if (m_reloading.erase(frameId) > 0) {
        Continue(paused, nullptr);
        return;
    }
    // The page's own navigation: the host decides.
    const FrameState* frame = m_frames.Find(frameId);
    const bool firstLoad = frame == nullptr || frame->url.empty();
    // A target name is given only for a child frame that already shows a document. The top frame,
    // and any frame on its first load, report no target.
    const std::string target = m_frames.IsTop(frameId) || firstLoad ? "" : frame->name;
    HeldRequest held{&paused, std::nullopt};
    // While the host's handler runs, m_held points at this request, so code run by the handler can
    // attach a continuation to it. The outer value is kept for nested requests and restored
    // afterwards.
    HeldRequest* outer = std::exchange(m_held, &held);
    bool cancel = false;
    const bool alive =
        FireBeforeNavigate2(frameId, paused.url, 0, target, paused.body,
                            ReportedHeaderText(paused.headers, paused.method == "POST"), cancel);
    // False means the control did not survive the handler. Its members must not be touched, so
    // m_held is left as it is.
    if (!alive) {
        return;
    }
    m_held = outer;
    // A continuation set during the handler takes priority over cancel. The request goes on with
    // the continuation's method, body and headers.
    if (held.continuation) {
        Continue(paused, &*held.continuation);
    } else if (cancel) {
        Fail(paused);
    } else {
        Continue(paused, nullptr);
    }
}

void ChromiumBrowser::Continue(const PausedRequest& paused, const HostNavigation* navigation) {
    // Pages the engine holds by address are served instead of any network request, including host
    // navigations.
    if (const std::string* html = m_engine.FindPage(paused.url)) {
        FulfillFromPages(paused, *html);
        return;
    }
    Json params = {{"requestId", paused.requestId}};
    if (navigation != nullptr) {
        params["method"] = navigation->method;
        // The page's own body stays the browser's, so that Back to the page it posted finds
        // that page in the browser's cache instead of failing (a body given here is a new one,
        // which the cache does not keep).
        if (!navigation->body.empty() && !IsPagesOwnBody(paused.body, navigation->body)) {
            params["postData"] = EncodeBase64(navigation->body);
        }
        Json headers = Json::array();
        for (const auto& [name, value] : MergeHeaders(paused.headers, navigation->headers)) {
            headers.push_back(Json{{"name", name}, {"value", value}});
        }
        params["headers"] = std::move(headers);
    }
    SendPage("Fetch.continueRequest", std::move(params));
    // The entry is kept until its response stage or a loading failure removes it, and Loading
    // counts it while it is unreported. Its deadline is now plus navigationTimeout, which is 30 s
    // by default.
    m_pendingDocuments[paused.requestId] =
        PendingDocument{paused.url, paused.frameId, paused.networkId,
                        Clock::now() + m_engine.options().navigationTimeout, false};
}

void ChromiumBrowser::Fail(const PausedRequest& paused) {
    // Aborted is the one reason used for every refusal: a cancelled navigation, a cancelled error,
    // and the tab icon.
    SendPage("Fetch.failRequest",
             Json{{"requestId", paused.requestId}, {"errorReason", "Aborted"}});
}

void ChromiumBrowser::FulfillFromPages(const PausedRequest& paused, const std::string& html) {
    // Fulfilled as 200 with UTF-8 HTML, so the request never reaches a server.
    SendPage(
        "Fetch.fulfillRequest",
        Json{{"requestId", paused.requestId},
             {"responseCode", 200},
             {"responseHeaders",
              Json::array({Json{{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}}})},
             {"body", EncodeBase64(html)}});
}

void ChromiumBrowser::OnDocumentResponse(const PausedRequest& paused) {
    // The response stage ends the pending document, whatever happens next.
    m_pendingDocuments.erase(paused.requestId);
    const bool failed = !paused.errorReason.empty();
    const int status = paused.status.value_or(0);
    // Statuses below 400 pass without the host. This includes 3xx redirects, and 0 when the
    // browser gave no status.
    if (!failed && status < 400) {
        SendPage("Fetch.continueResponse", Json{{"requestId", paused.requestId}});
        return;
    }
    // The request is marked as reported, so a Network.loadingFailed that follows for it is not
    // reported a second time.
    m_reportedRequests.insert(paused.networkId);
    // A network failure reaches the host as its mapped error code, and an HTTP failure as the
    // status itself, e.g. 404.
    const LONG code = failed ? InetErrorForFailure(paused.errorReason) : status;
    bool cancel = false;
    if (!FireNavigateError(paused.url, FrameName(paused.frameId), code, cancel)) {
        return;
    }
    // Cancel aborts the request. Otherwise a failed request goes on to fail in the browser, and an
    // error status is shown as the server sent it.
    if (cancel) {
        Fail(paused);
    } else if (failed) {
        SendPage("Fetch.continueRequest", Json{{"requestId", paused.requestId}});
    } else {
        SendPage("Fetch.continueResponse", Json{{"requestId", paused.requestId}});
    }
}

void ChromiumBrowser::OnLoadingFailed(const Json& params) {
    const std::string networkId = StringField(params, "requestId");
    // Only documents count, and only those the response stage has not already reported.
    if (StringField(params, "type") != "Document" || m_reportedRequests.contains(networkId)) {
        return;
    }
    if (BoolField(params, "canceled")) {
        // The browser gave the request up itself (a newer navigation took its place): there is
        // nothing to report, and no answer will come.
        std::erase_if(m_pendingDocuments, [&networkId](const auto& pending) {
            return pending.second.networkId == networkId;
        });
        return;
    }
    // The first pending document with this network id that is still unreported is taken. It is
    // copied because erase invalidates the iterator. The host's cancel has no effect here, since
    // the request has already failed.
    for (auto pending = m_pendingDocuments.begin(); pending != m_pendingDocuments.end();
         ++pending) {
        if (pending->second.networkId != networkId || pending->second.reported) {
            continue;
        }
        const PendingDocument document = pending->second;
        m_pendingDocuments.erase(pending);
        m_reportedRequests.insert(networkId);
        bool cancel = false;
        FireNavigateError(document.url, FrameName(document.frameId),
                          InetErrorForFailure(StringField(params, "errorText")), cancel);
        return;
    }
}

void ChromiumBrowser::OnFrameNavigated(const FrameNavigation& navigation) {
    // awaitingStart and startedEarly pair the browser's frameNavigated with the page's own start
    // call, which may come in either order. Whichever comes first sets its flag, and the second
    // clears it.
    FrameState& frame = m_frames.Frame(navigation.frameId);
    if (frame.awaitingStart) {
        // The document before never announced itself: it is complete as far as it got.
        frame.awaitingStart = false;
        // The host's handler may destroy the control; returning on false keeps every member
        // untouched.
        if (!FireNavigateComplete2(frame.url)) {
            return;
        }
    }
    // The frame is looked up again because the handler may have changed the frame map.
    FrameState& current = m_frames.Frame(navigation.frameId);
    current.parentId = navigation.parentId;
    current.url = navigation.url;
    current.name = navigation.name;
    current.completionDue = true;
    if (current.startedEarly) {
        current.startedEarly = false;
    } else {
        current.awaitingStart = true;
    }
    // A new top document drops every child frame and its browser object. The new document's frames
    // attach afresh.
    if (m_frames.IsTop(navigation.frameId)) {
        m_hasDocument = true;
        m_frames.RemoveAllBelowTop();
        m_frameBrowsers.clear();
    }
    const auto host = m_hostNavigations.find(navigation.frameId);
    // A host navigation survives only when it is the one that arrived; a different address means
    // it was overtaken.
    if (host != m_hostNavigations.end() && host->second.url != navigation.url) {
        m_hostNavigations.erase(host);
    }
}

void ChromiumBrowser::OnDocumentStart(const std::string& frameId, const HostCall& call) {
    const FrameState* known = m_frames.Find(frameId);
    // The empty documents frames start with are no navigation.
    if (call.url.starts_with("about:") && (known == nullptr || known->url != call.url)) {
        return;
    }
    FrameState& frame = m_frames.Frame(frameId);
    if (frame.awaitingStart) {
        frame.awaitingStart = false;
    } else {
        frame.startedEarly = true;
    }
    if (m_frames.IsTop(frameId)) {
        // Each page asks for the host's object again, as it first touches it.
        m_external.reset();
        m_externalAsked = false;
    }
    // NavigateComplete2 is fired here, at the document's start, before its scripts run.
    FireNavigateComplete2(call.url);
}

// DocumentComplete fires once per navigated document. completionDue is set by OnFrameNavigated and
// cleared here, so a load event and a frameStoppedLoading for the same frame give a single event.
// A start the page never announced is fired first.
void ChromiumBrowser::Complete(const std::string& frameId) {
    FrameState* frame = m_frames.Find(frameId);
    if (frame == nullptr) {
        return;
    }
    if (frame->awaitingStart) {
        frame->awaitingStart = false;
        // The address is copied because the handler may change or remove the frame.
        const std::string url = frame->url;
        if (!FireNavigateComplete2(url)) {
            return;
        }
        frame = m_frames.Find(frameId);
        if (frame == nullptr) {
            return;
        }
    }
    if (!frame->completionDue) {
        return;
    }
    frame->completionDue = false;
    FireDocumentComplete(frame->url);
}

void ChromiumBrowser::OnConsoleCall(const ConsoleCall& call) {
    m_consoleCalls.push_back(call);
    // Calls from the top frame or from an unknown context are only recorded. Only a child frame's
    // console calls are repeated on the page.
    const std::string frameId = m_frames.FrameOfContext(call.contextId);
    if (frameId.empty() || m_frames.IsTop(frameId)) {
        return;
    }
    // A frame's own console: its lines go where the top page's console sends them.
    const std::string method = call.type == "warning" ? "warn" : call.type;
    // Other types, such as debug or table, are not repeated. The type warning is renamed because
    // the console method is warn.
    if (method != "log" && method != "info" && method != "warn" && method != "error") {
        return;
    }
    // Both values pass through JsonString, so the page evaluates them as string literals whatever
    // the text holds. The wrapper does nothing where the page has no console or no such method.
    SendPage("Runtime.evaluate",
             Json{{"expression",
                   "(function (m, t) { var c = window.console; if (c && typeof c[m] "
                   "=== 'function') { c[m](t); } })(" +
                       JsonString(method) + ", " + JsonString(call.text) + ")"}});
}

void ChromiumBrowser::OnDialog(const Json& params) {
    const std::string type = StringField(params, "type");
    const std::u16string text = FromUtf8(StringField(params, "message"));
    // m_dialogOpen counts the dialogs under way. It is lowered again only if the control survives
    // the box.
    ++m_dialogOpen;
    // The message box runs its own message loop, in which the control may be destroyed; the weak
    // pointer tells afterwards whether it was.
    const std::weak_ptr<int> alive = m_alive;
    bool accept = true;
    if (type == "alert" || type == "confirm") {
        const UINT style = type == "alert" ? MB_OK | MB_ICONWARNING : MB_OKCANCEL | MB_ICONQUESTION;
        int answer = IDOK;
        LRESULT shown = 0;
        // The host's own UI is tried first, and S_OK means it showed the message and gave the
        // answer. Otherwise the engine's box is shown, unless the control is already gone.
        DocHostShowUI* showUI = m_site != nullptr ? m_site->docHostShowUI() : nullptr;
        if (showUI != nullptr &&
            showUI->ShowMessage(m_window, text, u"Message from the page", style, &shown) == S_OK) {
            answer = static_cast<int>(shown);
        } else if (!alive.expired()) {
            answer = ControlWindow::ShowEngineBox(m_window, text, u"Message from the page", style);
        }
        accept = answer == IDOK;
    } else if (type == "prompt") {
        accept = false;
    }
    // The dialog of a destroyed control is not answered here.
    if (alive.expired()) {
        return;
    }
    --m_dialogOpen;
    SendPage("Page.handleJavaScriptDialog", Json{{"accept", accept}});
}

// --- the page between two documents -------------------------------------------------------------

void ChromiumBrowser::OnArrival(const DevToolsMessage& message) {
    // Document requests of the top frame mark the page as between two documents, and so do those
    // of any frame while no top frame is known yet. While any are held, CallDocument gives up and
    // Loading reports true.
    if (message.method != "Fetch.requestPaused") {
        return;
    }
    const Json& params = message.params;
    const std::string frameId = StringField(params, "frameId");
    if (StringField(params, "resourceType") == "Document" &&
        (frameId == m_frames.top() || m_frames.top().empty())) {
        m_heldDocuments.insert(StringField(params, "requestId"));
    }
}

CommandResult ChromiumBrowser::CallDocument(std::string_view method, Json params) {
    DevToolsConnection* connection = m_engine.connection();
    if (connection == nullptr || m_sessionId.empty()) {
        return CommandResult{};
    }
    // A page whose document request is held answers no command, so the call is given up at once
    // instead of waiting out the hang timeout.
    if (!m_heldDocuments.empty()) {
        return CommandResult{CommandResult::Status::GivenUp, Json::object(),
                             "the page is between two documents"};
    }
    const std::weak_ptr<int> alive = m_alive;
    // The predicate also ends the wait when the control dies or a document request arrives
    // meanwhile.
    return connection->Call(m_sessionId, method, std::move(params), m_engine.options().hangTimeout,
                            [this, alive] { return alive.expired() || !m_heldDocuments.empty(); });
}

bool ChromiumBrowser::Loading() const {
    const std::string& top = m_frames.top();
    // The page is loading while a top document is held, or a host navigation waits for the top
    // frame. It is also loading while an unreported request of the top frame is pending, or its
    // document has not yet started or completed.
    if (!m_heldDocuments.empty() || m_hostNavigations.contains(top)) {
        return true;
    }
    for (const auto& [requestId, pending] : m_pendingDocuments) {
        if (pending.frameId == top && !pending.reported) {
            return true;
        }
    }
    const FrameState* frame = m_frames.Find(top);
    return frame != nullptr && (frame->awaitingStart || frame->completionDue);
}

// --- the page's synchronous requests to the host ------------------------------------------------

void ChromiumBrowser::OnHostRequest(const PausedRequest& paused) {
    DevToolsConnection* connection = m_engine.connection();
    // The session and the connection are copied first, because the host's handler may destroy the
    // control or restart the browser.
    const std::string session = m_sessionId;
    const std::weak_ptr<int> alive = m_alive;
    // The entry collects scripts deferred while the host answers; they go back to the page inside
    // the answer, under run.
    m_waitingCalls.push_back(WaitingCall{paused.frameId, {}});
    Json answer = AnswerHostCall(paused.frameId, DecodeHostCall(paused.body));
    // If the control died, the entry went with it and no scripts are added.
    if (!alive.expired()) {
        answer["run"] = std::move(m_waitingCalls.back().deferredScripts);
        m_waitingCalls.pop_back();
    }
    // The page waits for this answer whatever became of the control meanwhile.
    if (connection != nullptr && connection == m_engine.connection()) {
        // The answer is sent only over the same connection, since a restarted browser has a
        // different one. The dump uses replace, so invalid UTF-8 becomes replacement characters
        // instead of throwing.
        connection->Send(
            session, "Fetch.fulfillRequest",
            Json{{"requestId", paused.requestId},
                 {"responseCode", 200},
                 {"responseHeaders",
                  Json::array({Json{{"name", "Content-Type"}, {"value", "application/json"}},
                               Json{{"name", "Access-Control-Allow-Origin"}, {"value", "*"}},
                               Json{{"name", "Cache-Control"}, {"value", "no-store"}}})},
                 {"body",
                  EncodeBase64(answer.dump(-1, ' ', false, Json::error_handler_t::replace))}});
    }
}

std::shared_ptr<Dispatch> ChromiumBrowser::External() {
    // The host's object is asked for once per page, because OnDocumentStart clears the flag for
    // the top frame. A failure is kept as null until then.
    if (!m_externalAsked) {
        m_externalAsked = true;
        DocHostUIHandler* handler = m_site != nullptr ? m_site->docHostUIHandler() : nullptr;
        if (handler == nullptr || FAILED(handler->GetExternal(&m_external))) {
            m_external.reset();
        }
    }
    return m_external;
}

Json ChromiumBrowser::AnswerHostCall(const std::string& frameId, const HostCall& call) {
    if (call.op == HostCall::Op::Start) {
        // Also while the host waits for the browser (it reads the focus after nearly every
        // message): the host hears of the document before its first script runs, or the
        // console and everything else it sets up at that moment would come too late.
        OnDocumentStart(frameId, call);
        return Json::object();
    }
    if (call.op == HostCall::Op::Unknown) {
        return Json{{"error", "the host cannot read this request"}};
    }
    const std::shared_ptr<Dispatch> external = External();
    DISPID id = DISPID_UNKNOWN;
    // Without a host object every name is unknown, so a Lookup answers found: false.
    const HRESULT found = external != nullptr ? external->GetIDsOfNames(FromUtf8(call.name), 0, &id)
                                              : DISP_E_UNKNOWNNAME;
    if (call.op == HostCall::Op::Lookup) {
        return Json{{"found", SUCCEEDED(found)}};
    }
    if (FAILED(found)) {
        return Json{{"error", HostFailureText(found, call.name)}};
    }
    Variant result;
    HRESULT hr = S_OK;
    // Put passes its single value. Any other operation invokes as method and property get
    // together, and leaves the choice to the host object.
    if (call.op == HostCall::Op::Put) {
        const Variant value[] = {call.value};
        hr = external->Invoke(id, 0, DISPATCH_PROPERTYPUT, value, nullptr);
    } else {
        hr = external->Invoke(id, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, call.args, &result);
    }
    if (FAILED(hr)) {
        return Json{{"error", HostFailureText(hr, call.name)}};
    }
    // A result is returned under value, and every failure under error.
    return Json{{"value", TaggedFromVariant(result)}};
}

}  // namespace zr::engine::chromium

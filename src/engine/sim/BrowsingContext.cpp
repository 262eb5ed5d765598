#include "engine/sim/BrowsingContext.h"

#include <cctype>

#include "engine/WebBrowserEvents.h"
#include "engine/sim/AsciiText.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/ErrorPage.h"
#include "engine/sim/FormEncoding.h"
#include "engine/sim/PageSource.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/SimFrameBrowser.h"
#include "engine/sim/SimFrames.h"
#include "engine/sim/SimLocation.h"
#include "engine/sim/SimWindow.h"
#include "engine/sim/TaskRunner.h"
#include "engine/sim/Url.h"

namespace zr::engine::sim {
namespace {

std::string PlainTextAsHtml(const std::string& text) {
    std::string html = "<html><body><pre>";
    for (char c : text) {
        if (c == '<') {
            html += "&lt;";
        } else if (c == '&') {
            html += "&amp;";
        } else {
            html.push_back(c);
        }
    }
    return html + "</pre></body></html>";
}

}  // namespace

BrowsingContext::BrowsingContext(SimBrowser& browser, BrowsingContext* parent, std::string name,
                                 const DomNode* frameElement)
    : m_browser(&browser),
      m_parent(parent),
      m_name(std::move(name)),
      m_frameElement(frameElement) {}

BrowsingContext& BrowsingContext::top() {
    BrowsingContext* context = this;
    while (context->m_parent != nullptr) {
        context = context->m_parent;
    }
    return *context;
}

BrowsingContext* BrowsingContext::FindFrame(std::string_view name) {
    if (m_parent != nullptr && m_name == name) {
        return this;
    }
    for (const auto& child : m_children) {
        if (BrowsingContext* found = child->FindFrame(name)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<SimWindow> BrowsingContext::window() {
    if (!m_window) {
        m_window = std::make_shared<SimWindow>(weak_from_this());
    }
    return m_window;
}

std::shared_ptr<Dispatch> BrowsingContext::browserObject() {
    if (m_parent == nullptr) {
        // The control is owned by its host, not shared: the event lends it, as a COM event
        // lends its interface pointer for the call.
        return m_browser != nullptr ? std::shared_ptr<Dispatch>(std::shared_ptr<Dispatch>(),
                                                                static_cast<Dispatch*>(m_browser))
                                    : nullptr;
    }
    if (!m_frameBrowser) {
        m_frameBrowser = std::make_shared<SimFrameBrowser>(weak_from_this());
    }
    return m_frameBrowser;
}

std::shared_ptr<SimLocation> BrowsingContext::location() {
    if (!m_location) {
        m_location = std::make_shared<SimLocation>(weak_from_this());
    }
    return m_location;
}

std::shared_ptr<SimFrames> BrowsingContext::frames() {
    if (!m_frames) {
        m_frames = std::make_shared<SimFrames>(weak_from_this());
    }
    return m_frames;
}

void BrowsingContext::Navigate(NavigationRequest request) {
    if (m_browser == nullptr) {
        return;
    }
    auto self = shared_from_this();
    if (StartsWithIgnoringAsciiCase(request.url, "javascript:")) {
        RunJavaScriptUrl(request);
        return;
    }
    const std::uint64_t serial = ++m_serial;
    if (request.raiseBeforeNavigate) {
        m_browser->ReadAmbientProperties();
        bool cancel = false;
        if (!m_browser->FireBeforeNavigate2(browserObject(), request.url, request.flags,
                                            request.reportedTarget, request.body, request.headers,
                                            cancel) ||
            m_browser == nullptr) {
            return;
        }
        if (serial != m_serial) {
            return;  // the handler navigated again: that navigation replaces this one
        }
        if (cancel) {
            if (m_state == LoadState::Initial) {
                StopLoading();
            }
            return;
        }
    }
    m_pending = std::move(request);
    m_state = LoadState::Loading;
    if (!m_browser->FireDownloadBegin() || m_browser == nullptr) {
        return;
    }
    std::weak_ptr<BrowsingContext> weak = self;
    m_browser->runner().Post([weak, serial] {
        if (auto context = weak.lock()) {
            context->Fetch(serial);
        }
    });
}

void BrowsingContext::NavigateFromPage(NavigationRequest request, std::string_view target) {
    if (m_browser == nullptr) {
        return;
    }
    const std::string special = AsciiLower(target);
    request.reportedTarget.clear();
    if (special.empty() || special == "_self") {
        Navigate(std::move(request));
    } else if (special == "_parent") {
        (m_parent != nullptr ? *m_parent : *this).Navigate(std::move(request));
    } else if (special == "_top") {
        top().Navigate(std::move(request));
    } else if (BrowsingContext* frame = special == "_blank" ? nullptr : top().FindFrame(target)) {
        request.reportedTarget = std::string(target);
        frame->Navigate(std::move(request));
    } else {
        m_browser->OpenNewWindow(request.url);
    }
}

void BrowsingContext::RunJavaScriptUrl(const NavigationRequest& request) {
    if (request.raiseBeforeNavigate) {
        bool cancel = false;
        if (!m_browser->FireBeforeNavigate2(browserObject(), request.url, request.flags,
                                            request.reportedTarget, request.body, request.headers,
                                            cancel) ||
            m_browser == nullptr || cancel) {
            return;
        }
    }
    if (m_document) {
        const std::string code = DecodePercentEscapes(request.url.substr(11));
        m_document->RunScript(code, m_document->urlText(), 1);
    }
    if (m_browser != nullptr && m_state == LoadState::Initial) {
        StopLoading();
    }
}

void BrowsingContext::Fetch(std::uint64_t serial) {
    if (m_browser == nullptr || serial != m_serial || !m_pending) {
        return;
    }
    auto self = shared_from_this();
    const NavigationRequest request = *m_pending;
    auto url = Url::Parse(request.url);
    if (url && url->scheme() == "about") {
        Commit(request.url, "", request);
        return;
    }
    if (url && url->scheme() == kEnginePageScheme) {
        Commit(request.url, EnginePageHtml(*url), request);
        return;
    }
    HttpRequest http{request.method, request.url, ParseHeaderText(request.headers), request.body};
    const HttpResponse response = m_browser->engine().pageSource().Fetch(std::move(http));
    const bool failed = response.transportError != 0 || response.status >= 400;
    if (failed) {
        const LONG status =
            response.transportError != 0 ? response.transportError : response.status;
        bool cancel = false;
        if (!m_browser->FireNavigateError(request.url, m_name, status, cancel) ||
            m_browser == nullptr || serial != m_serial) {
            return;
        }
        if (cancel) {
            m_pending.reset();
            StopLoading();
            return;
        }
        Commit(ErrorPageUrl(request.url, status), ErrorPageHtml(request.url, status), request);
        return;
    }
    std::string text = ResponseText(response);
    const std::string type = AsciiLower(FindHeader(response.headers, "Content-Type").value_or(""));
    if (type.rfind("text/plain", 0) == 0) {
        text = PlainTextAsHtml(text);
    }
    Commit(response.finalUrl, text, request);
}

void BrowsingContext::Commit(const std::string& url, const std::string& html,
                             const NavigationRequest& request) {
    auto self = shared_from_this();
    SimBrowser& browser = *m_browser;
    m_pending.reset();
    for (const auto& child : m_children) {
        child->Detach();
    }
    m_children.clear();
    if (m_document) {
        m_document->Unload();
    }
    auto document = SimDocument::Create(weak_from_this(), url, html);
    m_document = document;
    m_state = LoadState::Interactive;
    if (m_parent == nullptr) {
        browser.history().Commit({url, request.method, request.body, request.headers},
                                 request.history, request.historyIndex);
        if (!browser.FireCommandStateChange(CSC_NAVIGATEBACK, browser.history().CanGoBack())) {
            return;
        }
    }
    if (!browser.FireNavigateComplete2(url) || m_browser == nullptr || m_document != document) {
        return;
    }
    if (m_parent == nullptr &&
        (!browser.FireTitleChange(document->tree().title()) || m_browser == nullptr)) {
        return;
    }
    document->RunPageScripts();
    if (m_browser == nullptr || m_document != document) {
        return;
    }
    LoadFrames();
    PostCheckComplete();
}

bool BrowsingContext::MayLoadFrame(const std::string& url) const {
    int depth = 0;
    const std::string address = Url::Parse(url) ? Url::Parse(url)->WithoutFragment() : url;
    for (const BrowsingContext* context = this; context != nullptr; context = context->m_parent) {
        auto document = context->m_document;
        if (++depth > kMaxFrameDepth ||
            (document && document->address().WithoutFragment() == address)) {
            return false;
        }
    }
    return true;
}

void BrowsingContext::LoadFrames() {
    auto document = m_document;
    std::vector<std::shared_ptr<BrowsingContext>> frames;
    for (const DomNode* element : document->tree().Frames()) {
        const std::string* name = element->Attribute("name");
        const std::string* id = element->Attribute("id");
        std::string frameName = name != nullptr ? *name : (id != nullptr ? *id : "");
        frames.push_back(
            std::make_shared<BrowsingContext>(*m_browser, this, std::move(frameName), element));
    }
    m_children = frames;
    for (const auto& frame : frames) {
        const std::string* source = frame->m_frameElement->Attribute("src");
        std::optional<Url> address;
        if (source != nullptr && !source->empty()) {
            address = document->address().Resolve(*source);
        }
        NavigationRequest request;
        request.url = address ? address->ToString() : "about:blank";
        if (!MayLoadFrame(request.url)) {
            // A page that frames itself, directly or through its frames, would never end.
            request.url = "about:blank";
        }
        request.history = HistoryAction::None;
        frame->Navigate(std::move(request));
        if (m_browser == nullptr || m_document != document) {
            return;
        }
    }
}

void BrowsingContext::PostCheckComplete() {
    if (m_browser == nullptr) {
        return;
    }
    std::weak_ptr<BrowsingContext> weak = weak_from_this();
    m_browser->runner().Post([weak] {
        if (auto context = weak.lock()) {
            context->CheckComplete();
        }
    });
}

void BrowsingContext::CheckComplete() {
    if (m_browser == nullptr || m_state != LoadState::Interactive) {
        return;
    }
    for (const auto& child : m_children) {
        if (!child->IsComplete()) {
            return;
        }
    }
    auto self = shared_from_this();
    auto document = m_document;
    m_state = LoadState::Complete;
    document->FireLoad();
    if (m_browser == nullptr || m_document != document) {
        return;
    }
    if (!m_browser->FireDocumentComplete(document->urlText()) || m_browser == nullptr) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->CheckComplete();
    } else if (m_browser->FireDownloadComplete() && m_browser != nullptr) {
        m_browser->FireStatusTextChange("Done");
    }
}

void BrowsingContext::StopLoading() {
    m_state = LoadState::Complete;
    if (m_browser == nullptr || !m_browser->FireDownloadComplete() || m_browser == nullptr) {
        return;
    }
    if (m_parent != nullptr) {
        m_parent->PostCheckComplete();
    }
}

void BrowsingContext::Detach() {
    for (const auto& child : m_children) {
        child->Detach();
    }
    m_children.clear();
    if (m_document) {
        m_document->Unload();
    }
    m_pending.reset();
    m_browser = nullptr;
    m_parent = nullptr;
}

}  // namespace zr::engine::sim

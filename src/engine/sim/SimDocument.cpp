#include "engine/sim/SimDocument.h"

#include <duktape.h>

#include <cstdio>

#include "engine/MemberDispatch.h"
#include "engine/WebBrowserEvents.h"
#include "engine/sim/AsciiText.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/DocumentBindings.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/ElementBindings.h"
#include "engine/sim/EngineDialogs.h"
#include "engine/sim/EventDispatch.h"
#include "engine/sim/FormSubmission.h"
#include "engine/sim/HtmlParser.h"
#include "engine/sim/LocationBindings.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/PageSource.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptObjectDispatch.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimElement.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/SimFrames.h"
#include "engine/sim/SimLocation.h"
#include "engine/sim/SimWindow.h"
#include "engine/sim/TaskRunner.h"
#include "engine/sim/Utf.h"
#include "engine/sim/WindowBindings.h"
#include "platform/User.h"

namespace zr::engine::sim {
namespace {

bool IsScriptType(const DomNode& script) {
    auto names = [](const std::string* value) {
        if (value == nullptr || value->empty()) {
            return true;
        }
        const std::string lower = AsciiLower(*value);
        return lower.find("javascript") != std::string::npos ||
               lower.find("jscript") != std::string::npos ||
               lower.find("ecmascript") != std::string::npos;
    };
    return names(script.Attribute("type")) && names(script.Attribute("language"));
}

bool IsJavaScriptLanguage(std::u16string_view language) {
    for (std::u16string_view name : {u"javascript", u"jscript", u"ecmascript"}) {
        if (SameMemberName(language, name)) {
            return true;
        }
    }
    return false;
}

// The line the script's text starts on: its first text child's, else its own.
int ScriptFirstLine(const DomNode& script) {
    for (const DomNode* child : script.children()) {
        if (child->kind() == DomNodeKind::Text && child->line() > 0) {
            return child->line();
        }
    }
    return script.line();
}

std::u16string ScriptErrorText(const ScriptError& error) {
    return FromUtf8("A script on this page caused an error.\n\nLine: " +
                    std::to_string(error.line) + "\nError: " + error.message +
                    "\nAddress: " + error.url + "\n\nKeep running scripts on this page?");
}

}  // namespace

std::shared_ptr<SimDocument> SimDocument::Create(std::weak_ptr<BrowsingContext> context,
                                                 const std::string& url, std::string_view html) {
    std::shared_ptr<SimDocument> document(new SimDocument(std::move(context), url, html));
    ScriptContext& script = *document->m_script;
    InstallNodeBindings(script);
    InstallElementBindings(script);
    InstallLocationBindings(script);
    InstallDocumentBindings(script);
    InstallWindowBindings(script);
    return document;
}

SimDocument::SimDocument(std::weak_ptr<BrowsingContext> context, const std::string& url,
                         std::string_view html)
    : m_context(std::move(context)),
      m_address(Url::Parse(url).value_or(*Url::Parse("about:blank"))),
      m_urlText(url),
      m_tree(ParseHtmlDocument(html)) {
    m_script = std::make_unique<ScriptContext>(*this);
}

SimDocument::~SimDocument() {
    // Script objects that other pages hold must let go before the heap goes.
    m_globalDispatch.reset();
    m_documentDispatch.reset();
}

std::shared_ptr<BrowsingContext> SimDocument::context() const {
    return m_unloaded ? nullptr : m_context.lock();
}

SimBrowser* SimDocument::browser() const {
    auto context = this->context();
    return context ? context->browser() : nullptr;
}

// --- the host's view ---------------------------------------------------------------------------

std::shared_ptr<HtmlWindow> SimDocument::parentWindow() {
    auto context = m_context.lock();
    return context ? context->window() : nullptr;
}

std::shared_ptr<HtmlElement> SimDocument::activeElement() {
    DomNode* node = ActiveNode();
    if (node == nullptr) {
        return nullptr;
    }
    return std::make_shared<SimElement>(shared_from_this(), *node);
}

std::shared_ptr<Dispatch> SimDocument::Script() {
    return parentWindow();
}

std::shared_ptr<HtmlFramesCollection> SimDocument::frames() {
    auto context = m_context.lock();
    return context ? context->frames() : nullptr;
}

std::shared_ptr<HtmlLocation> SimDocument::location() {
    auto context = m_context.lock();
    return context ? context->location() : nullptr;
}

std::u16string SimDocument::url() {
    return FromUtf8(m_urlText);
}

std::u16string SimDocument::title() {
    return FromUtf8(m_tree->title());
}

HRESULT SimDocument::Exec(const GUID* group, DWORD commandId, DWORD options, const Variant* input,
                          Variant* output) {
    SimBrowser* browser = this->browser();
    if (group == nullptr) {
        switch (commandId) {
            case OLECMDID_PRINT:
                Print(options != OLECMDEXECOPT_DONTPROMPTUSER);
                return S_OK;
            case OLECMDID_CUT:
            case OLECMDID_COPY:
            case OLECMDID_PASTE:
            case OLECMDID_SELECTALL:
                return browser != nullptr ? browser->ExecWB(commandId, options, input, output)
                                          : E_FAIL;
            default:
                return OLECMDERR_E_NOTSUPPORTED;
        }
    }
    if (!(*group == CGID_IWebBrowser)) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    const char* command = nullptr;
    switch (commandId) {
        case HTMLID_FIND:
            command = "find";
            break;
        case HTMLID_VIEWSOURCE:
            command = "view source";
            break;
        case HTMLID_OPTIONS:
            command = "options";
            break;
        default:
            return OLECMDERR_E_NOTSUPPORTED;
    }
    if (browser != nullptr) {
        browser->RecordCommand(command);
    }
    return S_OK;
}

HRESULT SimDocument::GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) {
    if (!m_documentDispatch) {
        StackGuard guard(m_script->ctx());
        duk_get_global_string(m_script->ctx(), "document");
        m_documentDispatch = std::make_shared<ScriptObjectDispatch>(*m_script, -1);
    }
    return m_documentDispatch->GetIDsOfNames(name, locale, id);
}

HRESULT SimDocument::Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                            Variant* result) {
    if (!m_documentDispatch) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return m_documentDispatch->Invoke(id, locale, flags, arguments, result);
}

// --- lifetime ----------------------------------------------------------------------------------

void SimDocument::Unload() {
    if (m_unloaded) {
        return;
    }
    StopAllTimers();
    m_unloaded = true;
    m_focused = nullptr;
}

// --- scripts -----------------------------------------------------------------------------------

void SimDocument::RunPageScripts() {
    auto self = shared_from_this();
    for (DomNode* script : m_tree->ElementsByTag("script")) {
        if (!scriptsEnabled()) {
            return;
        }
        if (!IsScriptType(*script)) {
            continue;
        }
        const std::string* source = script->Attribute("src");
        if (source == nullptr) {
            RunScript(script->TextContent(), m_urlText, ScriptFirstLine(*script));
            continue;
        }
        auto address = m_address.Resolve(*source);
        SimBrowser* browser = this->browser();
        if (!address || browser == nullptr) {
            continue;
        }
        const std::string scriptUrl = address->ToString();
        HttpResponse response = browser->engine().pageSource().Fetch({"GET", scriptUrl, {}, ""});
        if (response.status >= 200 && response.status < 300) {
            RunScript(ResponseText(response), scriptUrl, 1);
        }
    }
}

bool SimDocument::RunScript(std::string_view source, std::string_view url, int firstLine) {
    if (!scriptsEnabled()) {
        return false;
    }
    auto self = shared_from_this();
    // The script may change the page's address (a move to a fragment), which `url` may view.
    const std::string scriptUrl(url);
    ScriptError error;
    if (m_script->RunGlobalCode(source, scriptUrl, firstLine, &error)) {
        return true;
    }
    ReportScriptError(error);
    return false;
}

HRESULT SimDocument::ExecScript(std::u16string_view code, std::u16string_view language) {
    if (!IsJavaScriptLanguage(language)) {
        return E_INVALIDARG;
    }
    if (!scriptsEnabled()) {
        return E_FAIL;
    }
    return RunScript(ToUtf8(code), m_urlText, 1) ? S_OK : DISP_E_EXCEPTION;
}

void SimDocument::SetScriptEvent(const ScriptError* error) {
    duk_context* ctx = m_script->ctx();
    StackGuard guard(ctx);
    duk_push_global_object(ctx);
    if (error == nullptr) {
        duk_push_null(ctx);
    } else {
        duk_push_object(ctx);
        duk_push_string(ctx, "error");
        duk_put_prop_string(ctx, -2, "type");
        duk_push_int(ctx, error->line);
        duk_put_prop_string(ctx, -2, "errorLine");
        duk_push_lstring(ctx, error->message.data(), error->message.size());
        duk_put_prop_string(ctx, -2, "errorMessage");
        duk_push_lstring(ctx, error->url.data(), error->url.size());
        duk_put_prop_string(ctx, -2, "errorUrl");
    }
    SafePutProperty(ctx, -2, "event");
}

void SimDocument::ReportScriptError(const ScriptError& error) {
    auto self = shared_from_this();
    SimBrowser* browser = this->browser();
    if (browser == nullptr || !scriptsEnabled()) {
        return;
    }
    browser->RecordScriptError(error);

    // The event the host reads: errorLine, errorMessage and errorUrl by name.
    auto event = std::make_shared<MemberDispatch>();
    event->AddProperty(u"type", [] { return Variant::String(u"error"); });
    event->AddProperty(u"errorLine", [line = error.line] { return Variant::Int32(line); });
    event->AddProperty(u"errorMessage",
                       [text = FromUtf8(error.message)] { return Variant::String(text); });
    event->AddProperty(u"errorUrl", [text = FromUtf8(error.url)] { return Variant::String(text); });
    std::shared_ptr<Dispatch> previous = std::exchange(m_currentEvent, event);
    SetScriptEvent(&error);

    bool answered = false;
    bool goOn = false;
    ControlSite* site = browser->site();
    if (OleCommandTarget* target = site != nullptr ? site->commandTarget() : nullptr) {
        const Variant input = Variant::Object(shared_from_this());
        Variant output;
        const HRESULT hr = target->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR,
                                        OLECMDEXECOPT_DODEFAULT, &input, &output);
        browser = this->browser();
        if (hr == S_OK) {
            answered = true;
            goOn = output.ToBool().value_or(false);
        }
    }
    if (!answered && browser != nullptr) {
        if (browser->ambient().silent || (browser->ambient().dlControl & DLCTL_SILENT) != 0) {
            goOn = true;
        } else {
            goOn = browser->dialogs().ShowBox(browser->window(), ScriptErrorText(error),
                                              u"Script error", MB_YESNO | MB_ICONWARNING) == IDYES;
        }
    }
    m_currentEvent = previous;
    SetScriptEvent(nullptr);
    if (!goOn) {
        m_scriptsEnabled = false;
        StopAllTimers();
    }
}

std::shared_ptr<Dispatch> SimDocument::External() {
    if (m_external) {
        return m_external;
    }
    SimBrowser* browser = this->browser();
    DocHostUIHandler* handler = browser != nullptr ? browser->uiHandler() : nullptr;
    std::shared_ptr<Dispatch> external;
    if (handler != nullptr && handler->GetExternal(&external) == S_OK && external) {
        m_external = std::move(external);
    } else {
        // Without the host's object, every member a page asks for is missing.
        m_external = std::make_shared<MemberDispatch>();
    }
    return m_external;
}

std::shared_ptr<ScriptObjectDispatch> SimDocument::GlobalDispatch() {
    if (!m_globalDispatch) {
        StackGuard guard(m_script->ctx());
        duk_push_global_object(m_script->ctx());
        m_globalDispatch = std::make_shared<ScriptObjectDispatch>(*m_script, -1);
    }
    return m_globalDispatch;
}

// --- focus and events --------------------------------------------------------------------------

DomNode* SimDocument::ActiveNode() const {
    if (m_focused != nullptr && m_tree->document()->Contains(m_focused)) {
        return m_focused;
    }
    return m_tree->body();
}

void SimDocument::Focus(DomNode* node) {
    auto self = shared_from_this();
    if (node == m_focused) {
        return;
    }
    DomNode* previous = std::exchange(m_focused, node);
    if (previous != nullptr) {
        FireEvent(*previous, "blur");
    }
    // The frame that shows this page holds the focus in its parent's page.
    if (node != nullptr) {
        if (auto context = this->context(); context && context->parent() != nullptr) {
            auto parentPage = context->parent()->document();
            if (parentPage && context->frameElement() != nullptr) {
                parentPage->Focus(const_cast<DomNode*>(context->frameElement()));
            }
        }
        if (SimBrowser* browser = this->browser()) {
            browser->TakeFocus();
        }
        if (m_focused == node) {
            FireEvent(*node, "focus");
        }
    }
}

bool SimDocument::FireEvent(DomNode& target, std::string_view type, int keyCode) {
    if (!scriptsEnabled()) {
        return true;
    }
    return DispatchDomEvent(*m_script, target, type, keyCode);
}

void SimDocument::Click(DomNode& node) {
    auto self = shared_from_this();
    if (node.HasAttribute("disabled") || m_unloaded) {
        return;
    }
    const bool checkable =
        node.Is("input") && (node.ControlType() == "checkbox" || node.ControlType() == "radio");
    const bool wasChecked = node.checked();
    if (checkable) {
        node.set_checked(node.ControlType() == "checkbox" ? !wasChecked : true);
    }
    const bool proceed = FireEvent(node, "click");
    if (m_unloaded) {
        return;
    }
    if (!proceed) {
        if (checkable) {
            node.set_checked(wasChecked);
        }
        return;
    }
    if (DomNode* link = node.Closest("a"); link != nullptr && link->HasAttribute("href")) {
        const std::string* target = link->Attribute("target");
        NavigateTo(*link->Attribute("href"), target != nullptr ? *target : "", HistoryAction::Push);
        return;
    }
    const bool submits =
        (node.Is("input") && (node.ControlType() == "submit" || node.ControlType() == "image")) ||
        (node.Is("button") && node.ControlType() == "submit");
    if (submits) {
        if (DomNode* form = node.Closest("form")) {
            Submit(*form, &node, true);
        }
    }
}

void SimDocument::Submit(DomNode& form, DomNode* submitter, bool fireSubmitEvent) {
    auto self = shared_from_this();
    if (fireSubmitEvent && (!FireEvent(form, "submit") || m_unloaded)) {
        return;
    }
    SimBrowser* browser = this->browser();
    auto context = this->context();
    if (browser == nullptr || !context) {
        return;
    }
    FormSubmission submission =
        BuildFormSubmission(form, submitter, m_address, browser->engine().NextBoundary());
    context->NavigateFromPage(std::move(submission.request), submission.target);
}

void SimDocument::FireLoad() {
    if (scriptsEnabled()) {
        DispatchWindowEvent(*m_script, "load");
    }
}

// --- timers ------------------------------------------------------------------------------------

int SimDocument::StartPageTimer(int callbackKey, std::string code, UINT milliseconds, bool repeat) {
    const int id = m_nextTimerId++;
    m_timers[id] = PageTimer{callbackKey, std::move(code), milliseconds, repeat, 0};
    ScheduleTimer(id);
    return id;
}

void SimDocument::ScheduleTimer(int id) {
    SimBrowser* browser = this->browser();
    auto found = m_timers.find(id);
    if (browser == nullptr || found == m_timers.end() || !scriptsEnabled()) {
        return;
    }
    std::weak_ptr<SimDocument> weak = weak_from_this();
    found->second.runnerId = browser->runner().StartTimer(found->second.interval, [weak, id] {
        if (auto document = weak.lock()) {
            document->FireTimer(id);
        }
    });
}

void SimDocument::FireTimer(int id) {
    auto self = shared_from_this();
    auto found = m_timers.find(id);
    if (found == m_timers.end() || !scriptsEnabled()) {
        return;
    }
    const PageTimer timer = found->second;
    if (timer.repeat) {
        ScheduleTimer(id);
    } else {
        m_timers.erase(found);
    }
    if (timer.callbackKey == 0) {
        RunScript(timer.code, m_urlText, 1);
        return;
    }
    duk_context* ctx = m_script->ctx();
    {
        StackGuard guard(ctx);
        m_script->PushRetained(timer.callbackKey);
        duk_push_global_object(ctx);
        ScriptError error;
        if (!m_script->CallMethod(0, &error)) {
            ReportScriptError(error);
        }
    }
    if (!timer.repeat) {
        m_script->Release(timer.callbackKey);
    }
}

void SimDocument::StopPageTimer(int id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        return;
    }
    if (SimBrowser* browser = this->browser()) {
        browser->runner().StopTimer(found->second.runnerId);
    }
    if (found->second.callbackKey != 0) {
        m_script->Release(found->second.callbackKey);
    }
    m_timers.erase(found);
}

void SimDocument::StopAllTimers() {
    while (!m_timers.empty()) {
        StopPageTimer(m_timers.begin()->first);
    }
}

// --- navigation and boxes ----------------------------------------------------------------------

void SimDocument::NavigateTo(std::string_view href, std::string_view target,
                             HistoryAction history) {
    auto context = this->context();
    auto address = m_address.Resolve(href);
    if (!context || !address) {
        return;
    }
    // A move to another fragment of the same page stays on the page.
    if (address->hasFragment() && address->WithoutFragment() == m_address.WithoutFragment() &&
        address->scheme() != "javascript" && (target.empty() || target == "_self")) {
        m_address = *address;
        m_urlText = address->ToString();
        return;
    }
    NavigationRequest request;
    request.url = address->scheme() == "javascript" ? std::string(href) : address->ToString();
    request.history = history;
    context->NavigateFromPage(std::move(request), target);
}

void SimDocument::Alert(const std::string& text) {
    if (SimBrowser* browser = this->browser()) {
        auto self = shared_from_this();
        browser->ShowMessage(FromUtf8(text), u"Message from the page", MB_OK | MB_ICONWARNING);
    }
}

bool SimDocument::Confirm(const std::string& text) {
    SimBrowser* browser = this->browser();
    if (browser == nullptr) {
        return false;
    }
    auto self = shared_from_this();
    return browser->ShowMessage(FromUtf8(text), u"Message from the page",
                                MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void SimDocument::Print(bool prompt) {
    SimBrowser* browser = this->browser();
    if (browser == nullptr) {
        return;
    }
    auto self = shared_from_this();
    if (prompt) {
        const int answer = browser->dialogs().ShowBox(
            browser->window(), u"Print \"" + FromUtf8(m_tree->title()) + u"\"?", u"Print",
            MB_OKCANCEL | MB_ICONQUESTION);
        browser = this->browser();
        if (browser == nullptr) {
            return;
        }
        if (answer != IDOK) {
            browser->RecordCommand("print: cancelled");
            return;
        }
    }
    browser->RecordCommand("print: printed");
}

}  // namespace zr::engine::sim

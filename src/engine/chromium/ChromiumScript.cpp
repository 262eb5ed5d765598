// The control's script: evaluation in a frame, execScript for the host, the active element, and
// the script errors the page raises.
#include <memory>
#include <utility>

#include "engine/MemberDispatch.h"
#include "engine/Utf.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumDom.h"
#include "engine/chromium/PageScript.h"

namespace zr::engine::chromium {
namespace {

// A value the page's script returned, as the control hands it over.
Variant VariantFromRemote(const Json& remote) {
    const auto value = remote.find("value");
    if (!remote.is_object() || value == remote.end()) {
        return Variant();
    }
    if (value->is_boolean()) {
        return Variant::Bool(value->get<bool>());
    }
    if (value->is_string()) {
        return Variant::String(FromUtf8(value->get<std::string>()));
    }
    if (value->is_number()) {
        return VariantFromTagged(Json{{"t", "n"}, {"v", value->dump()}});
    }
    return Variant();
}

}  // namespace

CommandResult ChromiumBrowser::Evaluate(const std::string& frameId, const std::string& expression,
                                        bool userGesture) {
    // The page's script waits for the host: nothing of it can answer until the host has.
    if (!m_waitingCalls.empty()) {
        return CommandResult{CommandResult::Status::Error, Json::object(),
                             "the page waits for the host"};
    }
    Json params = {
        {"expression", expression}, {"returnByValue", true}, {"userGesture", userGesture}};
    const FrameState* frame = m_frames.Find(frameId);
    if (!m_frames.IsTop(frameId) && frame != nullptr && frame->contextId != 0) {
        params["contextId"] = frame->contextId;
    }
    return CallDocument("Runtime.evaluate", std::move(params));
}

HRESULT ChromiumBrowser::ExecScript(const std::string& frameId, std::u16string_view code,
                                    Variant* result) {
    const std::string script = ToUtf8(code);
    if (!m_waitingCalls.empty()) {
        // The page waits for the host: script for that document runs before its call returns;
        // script for another runs once the page goes on.
        if (m_waitingCalls.back().frameId == frameId) {
            m_waitingCalls.back().deferredScripts.push_back(script);
        } else {
            Json params = {{"expression", script}};
            if (const FrameState* frame = m_frames.Find(frameId);
                frame != nullptr && !m_frames.IsTop(frameId) && frame->contextId != 0) {
                params["contextId"] = frame->contextId;
            }
            SendPage("Runtime.evaluate", std::move(params));
        }
        return S_OK;
    }
    const CommandResult evaluated = Evaluate(frameId, script);
    if (!evaluated.ok()) {
        return E_FAIL;
    }
    const Json& details = ObjectField(evaluated.value, "exceptionDetails");
    if (!details.empty()) {
        ScriptException exception = DecodeExceptionDetails(details);
        if (exception.contextId == 0) {
            const FrameState* frame = m_frames.Find(frameId);
            exception.contextId = frame != nullptr ? frame->contextId : 0;
        }
        ReportScriptError(std::move(exception));
        return DISP_E_EXCEPTION;
    }
    if (result != nullptr) {
        *result = VariantFromRemote(ObjectField(evaluated.value, "result"));
    }
    return S_OK;
}

std::shared_ptr<HtmlElement> ChromiumBrowser::ActiveElement(const std::string& frameId) {
    const CommandResult evaluated = Evaluate(frameId, std::string(ActiveElementExpression()));
    const Json& value = ObjectField(ObjectField(evaluated.value, "result"), "value");
    if (!evaluated.ok() || value.empty()) {
        return nullptr;
    }
    return std::make_shared<ChromiumElement>(
        FromUtf8(StringField(value, "tag")), FromUtf8(StringField(value, "id")),
        StringField(value, "type"), BoolField(value, "editable"));
}

void ChromiumBrowser::ReportScriptError(ScriptException exception) {
    std::string frameId = m_frames.FrameOfContext(exception.contextId);
    if (frameId.empty()) {
        frameId = m_frames.top();
    }
    if (exception.url.empty()) {
        const FrameState* frame = m_frames.Find(frameId);
        exception.url = frame != nullptr ? frame->url : "";
    }
    m_scriptErrors.push_back(exception);
    // The event the host reads: errorLine, errorMessage and errorUrl by name.
    auto event = std::make_shared<MemberDispatch>();
    event->AddProperty(u"type", [] { return Variant::String(u"error"); });
    event->AddProperty(u"errorLine", [line = exception.line] { return Variant::Int32(line); });
    event->AddProperty(u"errorMessage",
                       [text = FromUtf8(exception.message)] { return Variant::String(text); });
    event->AddProperty(u"errorUrl",
                       [text = FromUtf8(exception.url)] { return Variant::String(text); });
    OleCommandTarget* target = m_site != nullptr ? m_site->commandTarget() : nullptr;
    if (target == nullptr) {
        return;
    }
    std::shared_ptr<Dispatch> previous = std::exchange(m_currentEvent, event);
    const std::weak_ptr<int> alive = m_alive;
    const Variant input = Variant::Object(std::make_shared<ChromiumDocument>(m_link, frameId));
    Variant output;
    // The page's scripts go on whatever the host answers: they have run on already.
    target->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, OLECMDEXECOPT_DODEFAULT,
                 &input, &output);
    if (!alive.expired()) {
        m_currentEvent = std::move(previous);
    }
}

}  // namespace zr::engine::chromium

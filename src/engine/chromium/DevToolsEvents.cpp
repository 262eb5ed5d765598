/*
 * Turns the params of DevTools events into the engine's plain structures: paused requests, frame
 * navigations, script exceptions, console calls, execution contexts and attached targets. It also
 * maps network failure names onto INET_E codes. Every field is read through the String, Integer,
 * Bool, Object and Array field helpers. Absent fields therefore come out as empty text, false or
 * 0, or as a fallback chosen here, never as an error. Remote values are rendered as text the way a
 * script would print them.
 */
#include "engine/chromium/DevToolsEvents.h"

#include <array>

#include "engine/WebBrowserEvents.h"
#include "engine/chromium/Base64.h"

namespace zr::engine::chromium {
namespace {

// The first line of a text (an error's description carries its stack below).
std::string FirstLine(const std::string& text) {
    // Text without a newline comes back whole.
    const std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A primitive the protocol hands over as a value, written as a script would write it.
std::string ValueText(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_null()) {
        return "null";
    }
    // Numbers keep their JSON form, for example 3 gives "3" and 1.5 gives "1.5". Arrays and
    // objects give an empty string.
    if (value.is_number()) {
        return value.dump();
    }
    return "";
}

// A Runtime.RemoteObject as text: its value, else its description.
std::string RemoteObjectText(const Json& object) {
    if (!object.is_object()) {
        return "";
    }
    // A present value wins even when it is null, which then reads "null".
    if (const auto value = object.find("value"); value != object.end()) {
        return ValueText(*value);
    }
    const std::string type = StringField(object, "type");
    if (type == "undefined") {
        return "undefined";
    }
    // Values JSON cannot carry, such as NaN or Infinity, come as this field's text.
    std::string unserializable = StringField(object, "unserializableValue");
    if (!unserializable.empty()) {
        return unserializable;
    }
    // Objects and functions fall back to their description, which is empty when absent.
    return StringField(object, "description");
}

// The posted bytes: the entries' bytes when the browser lists them (exact, binary safe), else
// its text.
std::string PostedBytes(const Json& request) {
    const Json& entries = ArrayField(request, "postDataEntries");
    if (!entries.empty()) {
        std::string body;
        for (const Json& entry : entries) {
            // Entries are joined in order. One whose bytes fail to decode adds nothing, but the
            // rest are kept.
            body += DecodeBase64(StringField(entry, "bytes")).value_or("");
        }
        return body;
    }
    return StringField(request, "postData");
}

}  // namespace

PausedRequest DecodeRequestPaused(const Json& params) {
    PausedRequest paused;
    paused.requestId = StringField(params, "requestId");
    paused.networkId = StringField(params, "networkId");
    paused.frameId = StringField(params, "frameId");
    paused.resourceType = StringField(params, "resourceType");
    const Json& request = ObjectField(params, "request");
    paused.url = StringField(request, "url") + StringField(request, "urlFragment");
    paused.method = StringField(request, "method");
    const Json& headers = ObjectField(request, "headers");
    for (const auto& [name, value] : headers.items()) {
        // Header values that are not strings are skipped.
        if (value.is_string()) {
            paused.headers.emplace_back(name, value.get<std::string>());
        }
    }
    paused.body = PostedBytes(request);
    // The browser's flag counts even when no bytes came with it.
    paused.hasBody = BoolField(request, "hasPostData") || !paused.body.empty();
    paused.redirected = !StringField(params, "redirectedRequestId").empty();
    // The status is set only at the response stage, when the browser reports one; otherwise it
    // keeps its default.
    if (const auto status = IntegerField(params, "responseStatusCode")) {
        paused.status = static_cast<int>(*status);
    }
    paused.errorReason = StringField(params, "responseErrorReason");
    return paused;
}

FrameNavigation DecodeFrameNavigated(const Json& params) {
    const Json& frame = ObjectField(params, "frame");
    FrameNavigation navigation;
    navigation.frameId = StringField(frame, "id");
    navigation.parentId = StringField(frame, "parentId");
    navigation.url = StringField(frame, "url") + StringField(frame, "urlFragment");
    navigation.name = StringField(frame, "name");
    navigation.unreachableUrl = StringField(frame, "unreachableUrl");
    return navigation;
}

ScriptException DecodeExceptionDetails(const Json& details) {
    ScriptException exception;
    const Json& thrown = ObjectField(details, "exception");
    // The description's first line drops the stack. A thrown primitive such as 42 has no
    // description, so its value text "42" is used.
    std::string description = FirstLine(StringField(thrown, "description"));
    if (description.empty() && thrown.contains("value")) {
        description = RemoteObjectText(thrown);
    }
    // When neither yields text, the details' own text is the message.
    exception.message = description.empty() ? StringField(details, "text") : description;
    exception.url = StringField(details, "url");
    // The protocol counts lines from zero.
    exception.line = static_cast<int>(IntegerField(details, "lineNumber").value_or(-1) + 1);
    // 0 means no context, and callers fill it from the frame.
    exception.contextId = IntegerField(details, "executionContextId").value_or(0);
    return exception;
}

ScriptException DecodeExceptionThrown(const Json& params) {
    return DecodeExceptionDetails(ObjectField(params, "exceptionDetails"));
}

ConsoleCall DecodeConsoleCall(const Json& params) {
    ConsoleCall call;
    call.type = StringField(params, "type");
    const Json& arguments = ArrayField(params, "args");
    // Only the first argument is rendered; an empty call leaves the text empty.
    if (!arguments.empty()) {
        call.text = RemoteObjectText(arguments.front());
    }
    call.contextId = IntegerField(params, "executionContextId").value_or(0);
    return call;
}

ExecutionContext DecodeExecutionContext(const Json& params) {
    const Json& context = ObjectField(params, "context");
    ExecutionContext decoded;
    // 0 when the context carries no id.
    decoded.id = IntegerField(context, "id").value_or(0);
    const Json& auxiliary = ObjectField(context, "auxData");
    decoded.frameId = StringField(auxiliary, "frameId");
    decoded.isDefault = BoolField(auxiliary, "isDefault");
    return decoded;
}

AttachedTarget DecodeAttachedTarget(const Json& params) {
    AttachedTarget target;
    target.sessionId = StringField(params, "sessionId");
    const Json& info = ObjectField(params, "targetInfo");
    target.targetId = StringField(info, "targetId");
    target.type = StringField(info, "type");
    target.openerId = StringField(info, "openerId");
    target.waitingForDebugger = BoolField(params, "waitingForDebugger");
    return target;
}

// Maps a failure to a code. A reason matches a row either exactly by the response-stage name, or
// by containing the row's net error name, such as "net::ERR_TIMED_OUT" leading to
// INET_E_CONNECTION_TIMEOUT.
LONG InetErrorForFailure(std::string_view reason) {
    struct Mapping {
        std::string_view reason;    // the response stage's name
        std::string_view netError;  // the network error text's name
        LONG code;
    };
    static constexpr std::array<Mapping, 9> kMappings = {{
        {"ConnectionRefused", "ERR_CONNECTION_REFUSED", INET_E_RESOURCE_NOT_FOUND},
        {"NameNotResolved", "ERR_NAME_NOT_RESOLVED", INET_E_RESOURCE_NOT_FOUND},
        {"AddressUnreachable", "ERR_ADDRESS_UNREACHABLE", INET_E_RESOURCE_NOT_FOUND},
        {"InternetDisconnected", "ERR_INTERNET_DISCONNECTED", INET_E_RESOURCE_NOT_FOUND},
        {"ConnectionFailed", "ERR_CONNECTION_FAILED", INET_E_RESOURCE_NOT_FOUND},
        {"TimedOut", "ERR_TIMED_OUT", INET_E_CONNECTION_TIMEOUT},
        {"ConnectionReset", "ERR_CONNECTION_RESET", INET_E_CONNECTION_TIMEOUT},
        {"ConnectionClosed", "ERR_CONNECTION_CLOSED", INET_E_CONNECTION_TIMEOUT},
        {"", "ERR_EMPTY_RESPONSE", INET_E_CONNECTION_TIMEOUT},
    }};
    // Rows are tried in order and the first match wins. The last row has no stage name, so only
    // its net error text can select it.
    for (const Mapping& mapping : kMappings) {
        if ((!mapping.reason.empty() && reason == mapping.reason) ||
            reason.find(mapping.netError) != std::string_view::npos) {
            return mapping.code;
        }
    }
    // These two are checked after the table. Anything else, an empty reason included, gives
    // INET_E_CANNOT_CONNECT.
    if (reason.find("ERR_INVALID_URL") != std::string_view::npos) {
        return INET_E_INVALID_URL;
    }
    if (reason.find("ERR_UNKNOWN_URL_SCHEME") != std::string_view::npos) {
        return INET_E_UNKNOWN_PROTOCOL;
    }
    return INET_E_CANNOT_CONNECT;
}

}  // namespace zr::engine::chromium

// The events the engine reads from the browser, decoded from their JSON into plain structures.
// Whatever the browser (or a damaged message) sends, decoding yields a value: missing or
// mistyped fields read as empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/chromium/DevToolsMessage.h"
#include "platform/Types.h"

namespace zr::engine::chromium {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Fetch.requestPaused: a request held before it goes out (request stage) or before its answer
// reaches the page (response stage).
struct PausedRequest {
    std::string requestId;
    std::string networkId;  // the request's id in the Network domain's events
    std::string frameId;
    std::string resourceType;  // "Document", "XHR", ...
    std::string url;           // with its fragment, as the page asked
    std::string method;
    HeaderList headers;
    std::string body;  // the exact bytes posted (empty for none)
    bool hasBody = false;
    bool redirected = false;  // the request follows a redirection
    // Response stage only.
    std::optional<int> status;
    std::string errorReason;  // a failure instead of an answer ("ConnectionRefused", ...)
    bool responseStage() const { return status.has_value() || !errorReason.empty(); }
};
PausedRequest DecodeRequestPaused(const Json& params);

// Page.frameNavigated: a frame shows a new document.
struct FrameNavigation {
    std::string frameId;
    std::string parentId;  // empty for the top-level page
    std::string url;
    std::string name;
    std::string unreachableUrl;  // set for the browser's own error page
};
FrameNavigation DecodeFrameNavigated(const Json& params);

// Runtime.exceptionThrown: an error no script caught.
struct ScriptException {
    std::string message;
    std::string url;
    int line = 0;  // one-based, as the host reports it
    std::int64_t contextId = 0;
};
ScriptException DecodeExceptionThrown(const Json& params);
// The same from the exceptionDetails of a command's answer (an evaluation that threw).
ScriptException DecodeExceptionDetails(const Json& details);

// Runtime.consoleAPICalled.
struct ConsoleCall {
    std::string type;  // "log", "info", "warning", "error", ...
    std::string text;  // the first argument as text
    std::int64_t contextId = 0;
};
ConsoleCall DecodeConsoleCall(const Json& params);

// Runtime.executionContextCreated.
struct ExecutionContext {
    std::int64_t id = 0;
    std::string frameId;
    bool isDefault = false;
};
ExecutionContext DecodeExecutionContext(const Json& params);

// Target.attachedToTarget.
struct AttachedTarget {
    std::string sessionId;
    std::string targetId;
    std::string type;
    std::string openerId;
    bool waitingForDebugger = false;
};
AttachedTarget DecodeAttachedTarget(const Json& params);

// Maps a failure without an answer to the control's INET_E_ code: from the response stage's
// reason ("ConnectionRefused") or from a network error text ("net::ERR_CONNECTION_REFUSED").
LONG InetErrorForFailure(std::string_view reason);

}  // namespace zr::engine::chromium

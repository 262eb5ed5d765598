// What the browser writes on its DevTools pipe, and what a page posts to the host: the bytes are
// split into messages at their NUL bytes, each parsed and decoded as every event the engine
// reads, and each read as a page's request to the host. None of it may crash or throw.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/chromium/Base64.h"
#include "engine/chromium/DevToolsEvents.h"
#include "engine/chromium/DevToolsMessage.h"
#include "engine/chromium/DevToolsPipe.h"
#include "engine/chromium/HeaderLines.h"
#include "engine/chromium/HostCallProtocol.h"
#include "engine/chromium/PageScript.h"

using namespace zr::engine::chromium;

namespace {

void Decode(const DevToolsMessage& message) {
    const Json& params = message.params;
    const PausedRequest paused = DecodeRequestPaused(params);
    (void)MergeHeaders(paused.headers, ParseHeaderLines(paused.body));
    (void)ReportedHeaderText(paused.headers, !paused.body.empty());
    (void)InetErrorForFailure(paused.errorReason);
    (void)DecodeFrameNavigated(params);
    (void)DecodeExceptionThrown(params);
    (void)DecodeExceptionDetails(ObjectField(params, "exceptionDetails"));
    (void)DecodeConsoleCall(params);
    (void)DecodeExecutionContext(params);
    (void)DecodeAttachedTarget(params);
    (void)DecodeBase64(StringField(params, "data"));
    const HostCall call = DecodeHostCall(paused.body);
    for (const zr::engine::Variant& argument : call.args) {
        (void)TaggedFromVariant(argument).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Two reads, split in the middle, as the pipe may deliver them.
    MessageFraming framing;
    std::deque<std::string> messages;
    framing.Feed(bytes.substr(0, size / 2), messages);
    framing.Feed(bytes.substr(size / 2), messages);
    messages.emplace_back(bytes);  // the whole input as one message too
    for (const std::string& text : messages) {
        if (const auto message = ParseDevToolsMessage(text)) {
            Decode(*message);
        }
        (void)DecodeHostCall(text);
        (void)DecodeBase64(text);
        (void)IsReservedRequest(text, "0123456789abcdef");
    }
    return 0;
}

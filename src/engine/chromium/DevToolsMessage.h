// One message from the browser's DevTools pipe, read defensively: it is outside input, so a
// field of the wrong type reads as absent and nothing in it can make the engine throw.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zr::engine::chromium {

using Json = nlohmann::json;

// NOLINTNEXTLINE(bugprone-exception-escape): the JSON library does not mark its moves noexcept.
struct DevToolsMessage {
    std::optional<std::int64_t> id;    // set for the answer to a command
    std::string method;                // set for an event
    std::string sessionId;             // the page session it belongs to; empty for the browser
    Json params;                       // an event's parameters, or an answer's result
    std::optional<std::string> error;  // an answer's error message
};

// The message, or nothing when the text is not a JSON object or is neither an answer nor an
// event.
std::optional<DevToolsMessage> ParseDevToolsMessage(std::string_view text);

// Text as a JSON string, for script the engine writes (bytes that are not UTF-8 are replaced).
std::string JsonString(std::string_view text);

// Fields of an object, each empty (or the default) when missing or of another type.
std::string StringField(const Json& object, std::string_view name);
std::optional<std::int64_t> IntegerField(const Json& object, std::string_view name);
bool BoolField(const Json& object, std::string_view name, bool otherwise = false);
// The field if it is an object, else an empty object.
const Json& ObjectField(const Json& object, std::string_view name);
// The field if it is an array, else an empty array.
const Json& ArrayField(const Json& object, std::string_view name);

}  // namespace zr::engine::chromium

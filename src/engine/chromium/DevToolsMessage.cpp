/*
 * Decodes each text from the DevTools pipe into a DevToolsMessage and supplies the field readers
 * that the event decoders build on. Each field reader goes through Field, which yields null unless
 * the input is an object holding that name. Each reader then checks the JSON type, so a missing or
 * mistyped field becomes an empty string, nullopt, the given default, or a shared empty object or
 * array. Parsing never throws: the parser runs with exceptions off, and a failed parse is simply
 * not an object.
 */
#include "engine/chromium/DevToolsMessage.h"

#include <cmath>

namespace zr::engine::chromium {
namespace {

const Json* Field(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::string JsonString(std::string_view text) {
    // No indent, ensure_ascii off and the replace handler give a quoted, escaped literal: a"b
    // becomes "a\"b", non-ASCII stays UTF-8, and invalid bytes become U+FFFD instead of throwing.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string StringField(const Json& object, std::string_view name) {
    const Json* field = Field(object, name);
    return field != nullptr && field->is_string() ? field->get<std::string>() : std::string();
}

std::optional<std::int64_t> IntegerField(const Json& object, std::string_view name) {
    const Json* field = Field(object, name);
    if (field == nullptr) {
        return std::nullopt;
    }
    if (field->is_number_integer()) {
        return field->get<std::int64_t>();
    }
    if (field->is_number_float()) {
        const double value = field->get<double>();
        // Whole numbers within range only; a fraction or an enormous value is no integer.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

bool BoolField(const Json& object, std::string_view name, bool otherwise) {
    const Json* field = Field(object, name);
    return field != nullptr && field->is_boolean() ? field->get<bool>() : otherwise;
}

const Json& ObjectField(const Json& object, std::string_view name) {
    // Returned by reference, so it must outlive every caller, which a function-local static does.
    static const Json empty = Json::object();
    const Json* field = Field(object, name);
    return field != nullptr && field->is_object() ? *field : empty;
}

const Json& ArrayField(const Json& object, std::string_view name) {
    static const Json empty = Json::array();
    const Json* field = Field(object, name);
    return field != nullptr && field->is_array() ? *field : empty;
}

std::optional<DevToolsMessage> ParseDevToolsMessage(std::string_view text) {
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    DevToolsMessage message;
    message.sessionId = StringField(parsed, "sessionId");
    message.id = IntegerField(parsed, "id");
    // An id marks an answer and wins over any method in the same object; an error without a
    // readable message still records "error", so a failed answer never looks successful.
    if (message.id) {
        const Json* error = Field(parsed, "error");
        if (error != nullptr) {
            std::string text = StringField(*error, "message");
            message.error = text.empty() ? std::string("error") : text;
        }
        message.params = ObjectField(parsed, "result");
        return message;
    }
    // Without an id the object must name a method to count as an event; anything else is dropped
    // as unreadable.
    message.method = StringField(parsed, "method");
    if (message.method.empty()) {
        return std::nullopt;
    }
    message.params = ObjectField(parsed, "params");
    return message;
}

}  // namespace zr::engine::chromium

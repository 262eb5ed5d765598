#include "engine/Variant.h"

#include "engine/Dispatch.h"

#include <charconv>
#include <string_view>

namespace zr::engine {
namespace {

std::optional<std::int32_t> ParseDecimal(std::u16string_view text) {
    // Leading and trailing blanks are allowed, as the automation layer allows them.
    while (!text.empty() && text.front() == u' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(c));
    }
    if (!narrow.empty() && narrow.front() == '+') {
        narrow.erase(0, 1);
    }
    std::int32_t value = 0;
    const char* end = narrow.data() + narrow.size();
    auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (narrow.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::u16string DecimalText(std::int32_t value) {
    const std::string narrow = std::to_string(value);
    return {narrow.begin(), narrow.end()};
}

}  // namespace

Variant Variant::Bool(bool value) {
    return Variant(Value(value));
}
Variant Variant::Int32(std::int32_t value) {
    return Variant(Value(value));
}
Variant Variant::String(std::u16string value) {
    return Variant(Value(std::move(value)));
}
Variant Variant::Object(std::shared_ptr<engine::Dispatch> object) {
    if (!object) {
        return {};
    }
    return Variant(Value(std::move(object)));
}

Variant::Type Variant::type() const {
    return static_cast<Type>(m_value.index());
}

std::optional<bool> Variant::AsBool() const {
    if (const bool* value = std::get_if<bool>(&m_value)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int32_t> Variant::AsInt32() const {
    if (const std::int32_t* value = std::get_if<std::int32_t>(&m_value)) {
        return *value;
    }
    return std::nullopt;
}

const std::u16string* Variant::AsString() const {
    return std::get_if<std::u16string>(&m_value);
}

std::shared_ptr<engine::Dispatch> Variant::AsObject() const {
    if (const auto* object = std::get_if<std::shared_ptr<engine::Dispatch>>(&m_value)) {
        return *object;
    }
    return nullptr;
}

std::optional<std::int32_t> Variant::ToInt32() const {
    switch (type()) {
        case Type::Empty:
            return 0;
        case Type::Bool:
            // The automation layer's true is -1.
            return *AsBool() ? -1 : 0;
        case Type::Int32:
            return AsInt32();
        case Type::String:
            return ParseDecimal(*AsString());
        case Type::Dispatch:
            break;
    }
    return std::nullopt;
}

std::optional<bool> Variant::ToBool() const {
    switch (type()) {
        case Type::Empty:
            return false;
        case Type::Bool:
            return AsBool();
        case Type::Int32:
            return *AsInt32() != 0;
        case Type::String: {
            const std::u16string& text = *AsString();
            if (SameMemberName(text, u"true")) {
                return true;
            }
            if (SameMemberName(text, u"false")) {
                return false;
            }
            if (auto number = ParseDecimal(text)) {
                return *number != 0;
            }
            return std::nullopt;
        }
        case Type::Dispatch:
            break;
    }
    return std::nullopt;
}

std::optional<std::u16string> Variant::ToText() const {
    switch (type()) {
        case Type::Empty:
            return std::u16string();
        case Type::Bool:
            return *AsBool() ? std::u16string(u"true") : std::u16string(u"false");
        case Type::Int32:
            return DecimalText(*AsInt32());
        case Type::String:
            return *AsString();
        case Type::Dispatch:
            break;
    }
    return std::nullopt;
}

}  // namespace zr::engine

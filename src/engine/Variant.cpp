#include "engine/Variant.h"

#include "engine/Dispatch.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace zr::engine {
namespace {

constexpr double kInt32Low = -2147483648.5;
constexpr double kInt32High = 2147483647.5;

// The nearest 32-bit integer, a half going to the even one; nothing outside the range.
std::optional<std::int32_t> RoundToInt32(double value) {
    if (!(value >= kInt32Low && value < kInt32High)) {
        return std::nullopt;  // NaN lands here too
    }
    return static_cast<std::int32_t>(std::nearbyint(value));  // the default mode: to even
}

// A decimal number with optional sign, fraction and exponent; blanks around it are allowed, as
// the automation layer allows them.
std::optional<double> ParseNumber(std::u16string_view text) {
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
    // Only digits, one point and an exponent: no "inf", "nan" or hexadecimal.
    if (narrow.empty() || narrow.find_first_not_of("0123456789.eE+-") != std::string::npos) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = narrow.data() + narrow.size();
    auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::u16string Wide(const std::string& narrow) {
    return {narrow.begin(), narrow.end()};
}

// Fifteen significant digits, as the automation layer writes a double.
std::u16string DoubleText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15G", value);
    return Wide(text);
}

}  // namespace

Variant Variant::Null() {
    return Variant(Value(NullValue{}));
}
Variant Variant::Bool(bool value) {
    return Variant(Value(value));
}
Variant Variant::Int32(std::int32_t value) {
    return Variant(Value(value));
}
Variant Variant::Double(double value) {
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

std::optional<double> Variant::AsDouble() const {
    if (const double* value = std::get_if<double>(&m_value)) {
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
        case Type::Double:
            return RoundToInt32(*AsDouble());
        case Type::String:
            if (const std::optional<double> number = ParseNumber(*AsString())) {
                return RoundToInt32(*number);
            }
            return std::nullopt;
        case Type::Null:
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
        case Type::Double:
            return *AsDouble() != 0;  // NaN is not zero
        case Type::String: {
            const std::u16string& text = *AsString();
            if (SameMemberName(text, u"true")) {
                return true;
            }
            if (SameMemberName(text, u"false")) {
                return false;
            }
            if (const std::optional<double> number = ParseNumber(text)) {
                return *number != 0;
            }
            return std::nullopt;
        }
        case Type::Null:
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
            return *AsBool() ? std::u16string(u"-1") : std::u16string(u"0");
        case Type::Int32:
            return Wide(std::to_string(*AsInt32()));
        case Type::Double:
            return DoubleText(*AsDouble());
        case Type::String:
            return *AsString();
        case Type::Null:
        case Type::Dispatch:
            break;
    }
    return std::nullopt;
}

}  // namespace zr::engine

// The value that crosses the engine boundary: what an automation VARIANT carries between the
// browser control, its host and page scripts. Only the kinds this system passes are modelled:
// empty (a script's undefined), null, boolean, 32-bit integer, double (a script number that is
// not a 32-bit integer), text and dispatch object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zr::engine {

class Dispatch;

class Variant {
public:
    enum class Type { Empty, Null, Bool, Int32, Double, String, Dispatch };

    Variant() = default;
    static Variant Null();
    static Variant Bool(bool value);
    static Variant Int32(std::int32_t value);
    static Variant Double(double value);
    static Variant String(std::u16string value);
    // A null object makes an empty variant, as a null dispatch pointer carries nothing.
    static Variant Object(std::shared_ptr<engine::Dispatch> object);

    Type type() const;
    bool IsEmpty() const { return type() == Type::Empty; }

    // The held value when the variant holds that kind, else nothing.
    std::optional<bool> AsBool() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<double> AsDouble() const;
    const std::u16string* AsString() const;
    std::shared_ptr<engine::Dispatch> AsObject() const;

    // Conversions in the manner of the automation layer's type change (VariantChangeType with no
    // flags): empty gives 0, false or ""; null converts to nothing; a number is true when
    // non-zero; a double becomes the nearest integer, halves to the even one, and nothing when it
    // is out of range; text is read as a decimal number ("true" and "false" also for a boolean);
    // an object or an unreadable text does not convert.
    std::optional<std::int32_t> ToInt32() const;
    std::optional<bool> ToBool() const;
    // Booleans give "-1" and "0", integers their decimal text, doubles up to 15 significant
    // digits ("0.5", "1E+21").
    std::optional<std::u16string> ToText() const;

    friend bool operator==(const Variant& a, const Variant& b) = default;

private:
    struct NullValue {
        friend bool operator==(NullValue, NullValue) = default;
    };
    using Value = std::variant<std::monostate, NullValue, bool, std::int32_t, double,
                               std::u16string, std::shared_ptr<engine::Dispatch>>;
    explicit Variant(Value value) : m_value(std::move(value)) {}
    Value m_value;
};

}  // namespace zr::engine

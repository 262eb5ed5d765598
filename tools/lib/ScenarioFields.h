// The reading of one scenario JSON object: each field read once and checked for its kind, and
// the fields nobody read reported, so a misspelt field cannot pass unnoticed.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "lib/Scenario.h"

namespace zr::tools::scenario_json {

using nlohmann::json;

// The fields of one JSON object, each read once; the ones nobody read are reported by Finish.
class Fields {
public:
    // Only a reference to the JSON is kept, so the JSON must outlive this object. where prefixes
    // every error, as in "actions[2]".
    Fields(const json& object, std::string where) : m_object(object), m_where(std::move(where)) {
        if (!object.is_object()) {
            Fail("an object");
        }
    }

    const std::string& where() const { return m_where; }

    // Marks the name as read even when it is absent, so Finish complains only about names that are
    // present and were never asked for.
    const json* Find(const char* name) {
        m_read.insert(name);
        const auto found = m_object.find(name);
        return found == m_object.end() ? nullptr : &*found;
    }
    // Unlike Find, this does not mark the name as read.
    bool Has(const char* name) const { return m_object.contains(name); }
    // How many of the names are there (a choice of kinds wants exactly one).
    template <std::size_t N>
    int CountPresent(const char* const (&names)[N]) const {
        int present = 0;
        for (const char* name : names) {
            present += Has(name) ? 1 : 0;
        }
        return present;
    }

    std::string String(const char* name, std::string fallback = {}) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_string()) {
            FailField(name, "a string");
        }
        return value->get<std::string>();
    }
    // A string, or null for "none".
    std::optional<std::string> OptionalString(const char* name,
                                              std::optional<std::string> fallback) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (value->is_null()) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            FailField(name, "a string or null");
        }
        return value->get<std::string>();
    }
    std::int64_t Integer(const char* name, std::int64_t fallback, std::int64_t low,
                         std::int64_t high) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        return IntegerIn(*value, m_where + "." + name, low, high);
    }
    DWORD Dword(const char* name, DWORD fallback) {
        // The range 0 to the DWORD maximum ensures the cast loses nothing.
        return static_cast<DWORD>(Integer(name, fallback, 0, std::numeric_limits<DWORD>::max()));
    }
    bool Bool(const char* name, bool fallback) {
        const json* value = Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_boolean()) {
            FailField(name, "true or false");
        }
        return value->get<bool>();
    }
    const json& Array(const char* name) {
        // A static empty array lets an absent field return a valid reference that callers loop
        // over like any other array.
        static const json kEmpty = json::array();
        const json* value = Find(name);
        if (value == nullptr) {
            return kEmpty;
        }
        if (!value->is_array()) {
            FailField(name, "an array");
        }
        return *value;
    }

    // Call only after every read. Only the first unknown name in the object's iteration order is
    // reported.
    void Finish() const {
        for (const auto& [name, value] : m_object.items()) {
            if (!m_read.contains(name)) {
                throw ScenarioError(m_where + ": unknown field \"" + name + "\"");
            }
        }
    }

    static std::int64_t IntegerIn(const json& value, const std::string& where, std::int64_t low,
                                  std::int64_t high) {
        if (!value.is_number_integer()) {
            throw ScenarioError(where + ": expected a whole number");
        }
        // Read as unsigned first when it is: a value above the signed range is out of range, not
        // a negative number.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw ScenarioError(where + ": out of range");
        }
        const auto number = value.get<std::int64_t>();
        if (number < low || number > high) {
            throw ScenarioError(where + ": out of range (" + std::to_string(low) + " to " +
                                std::to_string(high) + ")");
        }
        return number;
    }

private:
    [[noreturn]] void Fail(const char* expected) const {
        throw ScenarioError(m_where + ": expected " + expected);
    }
    [[noreturn]] void FailField(const char* name, const char* expected) const {
        throw ScenarioError(m_where + "." + name + ": expected " + expected);
    }

    const json& m_object;
    std::string m_where;
    std::set<std::string, std::less<>> m_read;
};

inline std::string Where(const std::string& list, std::size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

inline LONG Coordinate(const json& value, const std::string& where) {
    // Each coordinate is limited to plus or minus one million before the cast to LONG.
    constexpr std::int64_t kLimit = 1'000'000;
    return static_cast<LONG>(Fields::IntegerIn(value, where, -kLimit, kLimit));
}

inline RECT ReadRect(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 4) {
        throw ScenarioError(where + ": expected [left, top, right, bottom]");
    }
    RECT rect{Coordinate(value[0], where), Coordinate(value[1], where), Coordinate(value[2], where),
              Coordinate(value[3], where)};
    // Equal edges pass, so an empty rectangle is accepted. A coordinate's error names the
    // rectangle, not which of the four values failed.
    if (rect.right < rect.left || rect.bottom < rect.top) {
        throw ScenarioError(where + ": right and bottom must not lie before left and top");
    }
    return rect;
}

// Indexes list as an array; errors name the element, as in "keys[3]".
inline std::vector<std::string> ReadStrings(const json& list, const std::string& where) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            throw ScenarioError(Where(where, i) + ": expected a string");
        }
        strings.push_back(list[i].get<std::string>());
    }
    return strings;
}

// One process; `id` 0 lets the machine give it the next free id (a process started later).
}  // namespace zr::tools::scenario_json

#include "lib/CommandLine.h"

#include <charconv>

namespace zr::tools {

CommandLine CommandLine::Parse(std::span<const std::string> arguments, const OptionRules& rules) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool looksLikeOption = argument.size() > 1 && argument.front() == '-';
        if (optionsEnded || !looksLikeOption) {
            if (line.m_positional.size() == rules.maxPositional) {
                throw UsageError("unexpected argument \"" + argument + "\"");
            }
            line.m_positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.m_help = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (!rules.valueOptions.contains(name)) {
            throw UsageError("unknown option " + name);
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                throw UsageError("option " + name + " needs a value");
            }
            value = arguments[++i];
        }
        if (!line.m_values.emplace(name, *value).second) {
            throw UsageError("option " + name + " is given twice");
        }
    }
    return line;
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    const auto found = m_values.find(option);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string CommandLine::Required(const std::string& option) const {
    std::optional<std::string> value = Value(option);
    if (!value) {
        throw UsageError("option " + option + " is required");
    }
    return *value;
}

int ParseBoundedNumber(const std::string& text, int minimum, int maximum, const std::string& what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < minimum || value > maximum) {
        throw UsageError(what + " must be a whole number from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum) + ", not \"" + text + "\"");
    }
    return value;
}

}  // namespace zr::tools

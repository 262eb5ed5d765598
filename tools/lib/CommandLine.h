// The toolkit's command-line options: "--name value", "--name=value", "-o value", "--help",
// positional arguments, and "--" before positional text that begins with a dash.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zr::tools {

// Bad input on the command line: the toolkit prints it and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionRules {
    std::set<std::string> valueOptions;  // e.g. "--url", "-o"
    std::size_t maxPositional = 0;
};

class CommandLine {
public:
    // Throws UsageError for an unknown option, a missing value, a repeated option or too many
    // positional arguments.
    static CommandLine Parse(std::span<const std::string> arguments, const OptionRules& rules);

    bool help() const { return m_help; }
    const std::vector<std::string>& positional() const { return m_positional; }
    std::optional<std::string> Value(const std::string& option) const;
    // Throws UsageError when the option was not given.
    std::string Required(const std::string& option) const;

private:
    bool m_help = false;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_positional;
};

// A whole decimal number within [minimum, maximum]; throws UsageError naming `what` otherwise.
int ParseBoundedNumber(const std::string& text, int minimum, int maximum, const std::string& what);

}  // namespace zr::tools

// The command-line splitter on any text: it never gives more text than it was given, and what
// it gives comes back unchanged when quoted the Windows way and split again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CCommandLineInfo.h"

namespace {

// Quotes one parameter so that the Windows rules read it back as it is.
std::string Quote(const std::string& parameter) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : parameter) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> parameters = zr::AfxSplitCommandLine(line);
    std::size_t total = 0;
    for (const std::string& parameter : parameters) {
        total += parameter.size();
    }
    if (total > line.size()) {
        std::abort();
    }
    std::string rejoined;
    for (const std::string& parameter : parameters) {
        rejoined += Quote(parameter);
        rejoined += ' ';
    }
    if (zr::AfxSplitCommandLine(rejoined) != parameters) {
        std::abort();
    }
    zr::CCommandLineInfo info;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        const bool flag = !parameter.empty() && (parameter[0] == '/' || parameter[0] == '-');
        info.ParseParam(parameter.c_str() + (flag ? 1 : 0), flag, i + 1 == parameters.size());
    }
    return 0;
}

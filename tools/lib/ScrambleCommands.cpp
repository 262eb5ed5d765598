// scramble and unscramble: blacklist entries under the built-in blacklist key.
#include <ostream>

#include "lib/CommandLine.h"
#include "lib/Commands.h"
#include "lockdown/Scramble.h"

namespace zr::tools {
namespace {

constexpr std::string_view kScrambleHelp =
    "usage: zeruru-admin scramble TEXT\n\n"
    "Prints TEXT (at least 4 characters: an image name such as \"tool.exe\", or a display\n"
    "name) scrambled and escaped under the blacklist key, as the blacklist stores it.\n";

constexpr std::string_view kUnscrambleHelp =
    "usage: zeruru-admin unscramble TEXT\n\n"
    "Prints a scrambled, escaped blacklist entry (at least 4 characters) in plain text.\n";

using ScrambleFunction = int (*)(std::string_view, std::string_view, std::string&);

int RunScrambleDirection(Arguments arguments, AdminContext& context, std::string_view help,
                         ScrambleFunction transform) {
    const CommandLine line = CommandLine::Parse(arguments, {{}, 1});
    if (line.help()) {
        context.out << help;
        return kExitSuccess;
    }
    if (line.positional().empty()) {
        throw UsageError("give the text (use -- before text that begins with a dash)");
    }
    std::string output;
    const int result = transform(line.positional().front(), kBlacklistKey, output);
    if (result == kScrambleTextTooShort) {
        throw UsageError("the text must be at least 4 characters long");
    }
    if (result < 0) {
        throw UsageError("the blacklist key is too short");
    }
    context.out << output << "\n";
    return kExitSuccess;
}

}  // namespace

int RunScrambleCommand(Arguments arguments, AdminContext& context) {
    return RunScrambleDirection(arguments, context, kScrambleHelp, ScrambleText);
}

int RunUnscrambleCommand(Arguments arguments, AdminContext& context) {
    return RunScrambleDirection(arguments, context, kUnscrambleHelp, UnscrambleText);
}

}  // namespace zr::tools

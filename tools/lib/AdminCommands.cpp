#include "lib/AdminCommands.h"

#include <array>
#include <exception>
#include <string_view>

#include "lib/CommandLine.h"
#include "lib/Commands.h"

namespace zr::tools {
namespace {

struct CommandEntry {
    std::string_view name;
    int (*run)(Arguments, AdminContext&);
    std::string_view summary;
};

constexpr std::array<CommandEntry, 8> kCommands = {{
    {"link", RunLinkCommand, "make a protocol link (enciphered, or the \"url\" form)"},
    {"file", RunFileCommand, "make a launch file's content"},
    {"decode", RunDecodeCommand, "decode a link or a launch file as the browser does"},
    {"code", RunCodeCommand, "compute a request's security code"},
    {"verify", RunVerifyCommand, "check a request's five extra headers"},
    {"scramble", RunScrambleCommand, "scramble a blacklist entry"},
    {"unscramble", RunUnscrambleCommand, "unscramble a blacklist entry"},
    {"serve", RunServeCommand, "serve pages on loopback, checking every request's headers"},
}};

void PrintOverview(std::ostream& out) {
    out << "usage: zeruru-admin COMMAND [OPTIONS]   (zeruru-admin COMMAND --help for more)\n\n";
    for (const CommandEntry& command : kCommands) {
        out << "  " << command.name << std::string(12 - command.name.size(), ' ') << command.summary
            << "\n";
    }
}

}  // namespace

int RunAdmin(std::span<const std::string> arguments, AdminContext& context) {
    if (arguments.empty()) {
        PrintOverview(context.err);
        return kExitUsage;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        PrintOverview(context.out);
        return kExitSuccess;
    }
    for (const CommandEntry& command : kCommands) {
        if (command.name != name) {
            continue;
        }
        try {
            return command.run(arguments.subspan(1), context);
        } catch (const std::exception& error) {  // UsageError, and any failure below it
            context.err << "zeruru-admin " << name << ": " << error.what() << "\n";
            return kExitUsage;
        }
    }
    context.err << "zeruru-admin: unknown command \"" << name << "\"\n\n";
    PrintOverview(context.err);
    return kExitUsage;
}

}  // namespace zr::tools

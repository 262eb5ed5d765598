// link, file and decode: the launch formats, made with the server's encoder and read back with
// the browser's own decisions.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <variant>

#include "app/LaunchRequest.h"
#include "lib/CommandLine.h"
#include "lib/Commands.h"
#include "lib/LaunchEncoder.h"

namespace zr::tools {
namespace {

constexpr std::string_view kLinkHelp =
    "usage: zeruru-admin link --url URL [--banner TEXT] [--key N]\n"
    "       zeruru-admin link --form url --url URL\n\n"
    "Prints a protocol link that starts the browser on URL.\n"
    "  --form enciphered  (default) the banner and URL enciphered with launch key N; the\n"
    "                     session signs requests with the salted digest code\n"
    "  --form url         the URL in base64url; the session signs with the keyed code\n"
    "  --banner TEXT      the splash window's text, at most 200 characters\n"
    "  --key N            the launch key, 0 to 9 (default 0)\n";

constexpr std::string_view kFileHelp =
    "usage: zeruru-admin file --url URL [--banner TEXT] [--key N] [-o PATH]\n\n"
    "Writes a launch file's content (\"URL=\" and the enciphered banner and URL) to PATH, or\n"
    "prints it. --banner and --key as for link.\n";

constexpr std::string_view kDecodeHelp =
    "usage: zeruru-admin decode ARG\n\n"
    "Decodes ARG as the browser does when started with it: a protocol link beginning with\n"
    "\"arsb:\", or the path of a launch file. Prints the launch request as JSON, or, with exit\n"
    "code 1, why the browser refuses it and whether it says so in a message box.\n";

struct PayloadOptions {
    std::string url;
    std::string banner;
    int keyIndex = 0;
};

PayloadOptions ReadPayloadOptions(const CommandLine& line) {
    PayloadOptions options{line.Required("--url"), line.Value("--banner").value_or(""), 0};
    if (const std::optional<std::string> key = line.Value("--key")) {
        options.keyIndex = ParseBoundedNumber(*key, 0, 9, "--key");
    }
    RequireStartUrl(options.url);
    return options;
}

int PrintDecision(const LaunchDecision& decision, AdminContext& context) {
    if (const auto* request = std::get_if<LaunchRequest>(&decision)) {
        const nlohmann::json json = {{"targetUrl", request->targetUrl},
                                     {"bannerText", request->bannerText},
                                     {"securityCodeMode", request->securityCodeMode},
                                     {"fromLaunchFile", request->fromLaunchFile}};
        context.out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return kExitSuccess;
    }
    const auto& refusal = std::get<LaunchRefusal>(decision);
    context.out << "refused: " << refusal.reason << "\n";
    if (refusal.notice == LaunchRefusal::Notice::Box) {
        context.out << "message box:\n" << RefusalBoxText(refusal) << "\n";
    } else {
        context.out << "message box: none\n";
    }
    return kExitRefused;
}

int DecodeLaunchFile(const std::string& argument, AdminContext& context) {
    // The browser is always handed a full path; a relative one here means the working folder.
    const std::string path = std::filesystem::absolute(argument).string();
    if (const std::optional<LaunchRefusal> refusal = CheckLaunchFilePath(path)) {
        return PrintDecision(*refusal, context);
    }
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    if (std::optional<LaunchDecision> decision = DecideLaunchFileContent(content)) {
        return PrintDecision(*decision, context);
    }
    return PrintDecision(LaunchRefusal{LaunchRefusal::Notice::Silent,
                                       {},
                                       "the launch file cannot be read, is empty or holds no "
                                       "\"URL=\" (the browser retries for 3.5 seconds)"},
                         context);
}

}  // namespace

int RunLinkCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line =
        CommandLine::Parse(arguments, {{"--url", "--banner", "--key", "--form"}, 0});
    if (line.help()) {
        context.out << kLinkHelp;
        return kExitSuccess;
    }
    const std::string form = line.Value("--form").value_or("enciphered");
    if (form == "url") {
        if (line.Value("--banner") || line.Value("--key")) {
            throw UsageError("the \"url\" form carries neither a banner nor a key");
        }
        const std::string url = line.Required("--url");
        RequireStartUrl(url);
        context.out << MakeUrlFormLink(url) << "\n";
        return kExitSuccess;
    }
    if (form != "enciphered") {
        throw UsageError("--form must be \"enciphered\" or \"url\", not \"" + form + "\"");
    }
    const PayloadOptions options = ReadPayloadOptions(line);
    context.out << MakeEncipheredLink(options.url, options.banner, options.keyIndex) << "\n";
    return kExitSuccess;
}

int RunFileCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line =
        CommandLine::Parse(arguments, {{"--url", "--banner", "--key", "-o"}, 0});
    if (line.help()) {
        context.out << kFileHelp;
        return kExitSuccess;
    }
    const PayloadOptions options = ReadPayloadOptions(line);
    const std::string content =
        MakeLaunchFileContent(options.url, options.banner, options.keyIndex);
    const std::optional<std::string> output = line.Value("-o");
    if (!output) {
        context.out << content;
        return kExitSuccess;
    }
    std::ofstream file(*output, std::ios::binary | std::ios::trunc);
    file << content;
    file.close();
    if (!file) {
        throw UsageError("cannot write \"" + *output + "\"");
    }
    return kExitSuccess;
}

int RunDecodeCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line = CommandLine::Parse(arguments, {{}, 1});
    if (line.help()) {
        context.out << kDecodeHelp;
        return kExitSuccess;
    }
    if (line.positional().empty()) {
        throw UsageError("give the link or the launch file's path to decode");
    }
    const std::string& argument = line.positional().front();
    if (argument.starts_with(kLaunchProtocolPrefix)) {
        return PrintDecision(DecideProtocolLaunch(argument), context);
    }
    return DecodeLaunchFile(argument, context);
}

}  // namespace zr::tools

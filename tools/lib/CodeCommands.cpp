// code and verify: the request security code as the browser computes it, and the server's
// check of a received request.
#include <fstream>
#include <iterator>
#include <ostream>

#include "app/ASBApp.h"
#include "app/LaunchKeys.h"
#include "browser/RequestTime.h"
#include "browser/SecurityCode.h"
#include "lib/CommandLine.h"
#include "lib/Commands.h"
#include "lib/RequestVerifier.h"

namespace zr::tools {
namespace {

constexpr std::string_view kCodeHelp =
    "usage: zeruru-admin code --url URL --engine-version V --suffix S --time T\n"
    "                         [--mode hmac|md5] [--salts I,J]\n\n"
    "Prints the ASB-SecurityCode value the browser sends with a request to URL.\n"
    "  --engine-version V  the MSIE-Version header's value\n"
    "  --suffix S          the User-Agent header's value\n"
    "  --time T            the Request-Time header's value, dd:mm:yyyy:HH:MM in UTC\n"
    "  --mode hmac         (default) the keyed code of the \"about\" and \"url\" launches\n"
    "  --mode md5          the salted digest code of the enciphered launches\n"
    "  --salts I,J         the two different salt indices (0 to 9) of the md5 mode; without\n"
    "                      them they are drawn as the browser draws them\n";

constexpr std::string_view kVerifyHelp =
    "usage: zeruru-admin verify --url URL --headers FILE [--max-age MINUTES]\n\n"
    "Checks the request headers in FILE (one \"Name: value\" a line) of a request to URL: the\n"
    "five extra headers are there, the security code in either form matches the URL and the\n"
    "other headers, and the request time lies within MINUTES (default 5) of now. Prints OK, or\n"
    "the first reason the request fails with exit code 1.\n";

SaltIndices ParseSalts(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw UsageError("--salts must be two indices written I,J");
    }
    const SaltIndices salts{ParseBoundedNumber(text.substr(0, comma), 0, 9, "a salt index"),
                            ParseBoundedNumber(text.substr(comma + 1), 0, 9, "a salt index")};
    if (salts.first == salts.second) {
        throw UsageError("the two salt indices must differ");
    }
    return salts;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot read \"" + path + "\"");
    }
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

int RunCodeCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line = CommandLine::Parse(
        arguments, {{"--url", "--engine-version", "--suffix", "--time", "--mode", "--salts"}, 0});
    if (line.help()) {
        context.out << kCodeHelp;
        return kExitSuccess;
    }
    const std::string time = line.Required("--time");
    if (!ParseRequestTime(time)) {
        throw UsageError("--time must be a UTC time written dd:mm:yyyy:HH:MM, not \"" + time +
                         "\"");
    }
    const SecurityCodeInputs inputs = SecurityCodeInputsForUrl(
        line.Required("--url"), line.Required("--engine-version"), line.Required("--suffix"), time);
    const std::string message = SecurityCodeMessage(inputs);

    const std::string mode = line.Value("--mode").value_or("hmac");
    const std::optional<std::string> salts = line.Value("--salts");
    if (mode == "hmac") {
        if (salts) {
            throw UsageError("--salts belongs to the md5 mode");
        }
        context.out << KeyedSecurityCode(message, std::string(CASBApp::kBuiltInHmacKey)) << "\n";
    } else if (mode == "md5") {
        context.out << SaltedSecurityCode(message, salts ? ParseSalts(*salts) : DrawSaltIndices())
                    << "\n";
    } else {
        throw UsageError("--mode must be \"hmac\" or \"md5\", not \"" + mode + "\"");
    }
    return kExitSuccess;
}

int RunVerifyCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line =
        CommandLine::Parse(arguments, {{"--url", "--headers", "--max-age"}, 0});
    if (line.help()) {
        context.out << kVerifyHelp;
        return kExitSuccess;
    }
    const std::string url = line.Required("--url");
    const HeaderBlock block = ParseHeaderBlock(ReadWholeFile(line.Required("--headers")));
    VerifyOptions options;
    options.now = context.now;
    if (const std::optional<std::string> maxAge = line.Value("--max-age")) {
        options.maxAgeMinutes = ParseBoundedNumber(*maxAge, 0, 7 * 24 * 60, "--max-age");
    }
    if (const std::optional<std::string> reason = VerifyRequest(url, block, options)) {
        context.out << "FAILED: " << *reason << "\n";
        return kExitRefused;
    }
    context.out << "OK\n";
    return kExitSuccess;
}

}  // namespace zr::tools

// serve: the reference assessment server on loopback, for a browser to run a session against.
#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "lib/CommandLine.h"
#include "lib/Commands.h"
#include "lib/LaunchEncoder.h"
#include "lib/ReferenceServer.h"

namespace zr::tools {
namespace {

constexpr std::string_view kServeHelp =
    "usage: zeruru-admin serve [--pages DIR [--launch PATH [--banner TEXT]]] [--port P]\n"
    "                          [--max-age MINUTES]\n"
    "                          [--upgrade-installer FILE [--upgrade-delay DAYS]]\n\n"
    "Serves the files below DIR on http://127.0.0.1:P/ (P 0 or left out: any free port) and\n"
    "checks every request's five extra headers and security code; a request that fails is\n"
    "answered 403 with the reason. With --upgrade-installer it is also the browser's upgrade\n"
    "endpoint: a POST to /upgrade is answered with the address of FILE, served at\n"
    "/asbupgrade.exe, and DELAY=DAYS (no DELAY line without --upgrade-delay). One line per\n"
    "request; runs until it is stopped. With --launch it prints the launch link (url form)\n"
    "that starts a session on the page at PATH (\"/start.htm\"); with --banner as well, the\n"
    "enciphered link (key 0), which also carries the splash window's TEXT.\n";

constexpr int kMaxPort = 65535;
constexpr int kLongestDelay = 100 * 365;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot read the installer " + path);
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace

int RunServeCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line =
        CommandLine::Parse(arguments, {{"--pages", "--launch", "--banner", "--port", "--max-age",
                                        "--upgrade-installer", "--upgrade-delay"},
                                       0});
    if (line.help()) {
        context.out << kServeHelp;
        return kExitSuccess;
    }
    const std::optional<std::string> folder = line.Value("--pages");
    const std::optional<std::string> installer = line.Value("--upgrade-installer");
    if (!folder && !installer) {
        throw UsageError("serve needs --pages, --upgrade-installer or both");
    }
    const std::optional<std::string> launchPath = line.Value("--launch");
    if (launchPath && (!folder || !launchPath->starts_with("/"))) {
        throw UsageError("--launch needs --pages and a page path that begins with /");
    }
    const std::optional<std::string> banner = line.Value("--banner");
    if (banner && !launchPath) {
        throw UsageError("--banner needs --launch");
    }
    if (banner) {
        RequireBanner(*banner);
    }
    if (!installer && line.Value("--upgrade-delay")) {
        throw UsageError("--upgrade-delay needs --upgrade-installer");
    }
    const int port = ParseBoundedNumber(line.Value("--port").value_or("0"), 0, kMaxPort, "--port");
    const int maxAge =
        ParseBoundedNumber(line.Value("--max-age").value_or("5"), 0, 7 * 24 * 60, "--max-age");
    PageMap pages;
    if (folder) {
        try {
            pages = LoadPageFolder(*folder);
        } catch (const std::exception& error) {
            throw UsageError("cannot read the pages in " + *folder + ": " + error.what());
        }
    }
    ReferenceServer server(std::move(pages), [maxAge] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return VerifyOptions{std::chrono::duration_cast<std::chrono::seconds>(now).count(), maxAge};
    });
    if (installer) {
        UpgradeOffer offer{ReadWholeFile(*installer), std::nullopt, std::nullopt};
        if (const std::optional<std::string> delay = line.Value("--upgrade-delay")) {
            offer.delayDays =
                ParseBoundedNumber(*delay, -kLongestDelay, kLongestDelay, "--upgrade-delay");
        }
        server.OfferUpgrade(std::move(offer));
    }
    server.OnRequest([&context](const ServedRequest& request) {
        std::string verdict = "OK";
        if (request.upgrade) {
            verdict = *request.upgrade;
        } else if (request.refusal) {
            verdict = "REFUSED: " + *request.refusal;
        }
        context.out << request.method << " " << request.target << " " << verdict
                    << DescribeUploadedFiles(request) << std::endl;
    });
    if (!server.Start(port)) {
        context.err << "zeruru-admin serve: cannot listen on 127.0.0.1:" << port << "\n";
        return kExitRefused;
    }
    context.out << "Serving " << (folder ? *folder : std::string("no pages")) << " on "
                << server.Url("/") << std::endl;
    if (launchPath) {
        const std::string url = server.Url(*launchPath);
        context.out << "Launch link: "
                    << (banner ? MakeEncipheredLink(url, *banner, 0) : MakeUrlFormLink(url))
                    << std::endl;
    }
    if (installer) {
        context.out << "Upgrade endpoint: " << server.Url(kUpgradeCheckPath) << std::endl;
    }
    server.Wait();
    return kExitSuccess;
}

}  // namespace zr::tools

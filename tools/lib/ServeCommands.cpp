// serve: the reference assessment server on loopback, for a browser to run a session against.
#include <chrono>
#include <ostream>

#include "lib/CommandLine.h"
#include "lib/Commands.h"
#include "lib/ReferenceServer.h"

namespace zr::tools {
namespace {

constexpr std::string_view kServeHelp =
    "usage: zeruru-admin serve --pages DIR [--port P] [--max-age MINUTES]\n\n"
    "Serves the files below DIR on http://127.0.0.1:P/ (P 0 or left out: any free port) and\n"
    "checks every request's five extra headers and security code; a request that fails is\n"
    "answered 403 with the reason. One line per request; runs until it is stopped.\n";

constexpr int kMaxPort = 65535;

}  // namespace

int RunServeCommand(Arguments arguments, AdminContext& context) {
    const CommandLine line = CommandLine::Parse(arguments, {{"--pages", "--port", "--max-age"}, 0});
    if (line.help()) {
        context.out << kServeHelp;
        return kExitSuccess;
    }
    const std::string folder = line.Required("--pages");
    const int port = ParseBoundedNumber(line.Value("--port").value_or("0"), 0, kMaxPort, "--port");
    const int maxAge =
        ParseBoundedNumber(line.Value("--max-age").value_or("5"), 0, 7 * 24 * 60, "--max-age");
    PageMap pages;
    try {
        pages = LoadPageFolder(folder);
    } catch (const std::exception& error) {
        throw UsageError("cannot read the pages in " + folder + ": " + error.what());
    }
    ReferenceServer server(std::move(pages), [maxAge] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return VerifyOptions{std::chrono::duration_cast<std::chrono::seconds>(now).count(), maxAge};
    });
    server.OnRequest([&context](const ServedRequest& request) {
        context.out << request.method << " " << request.target << " "
                    << (request.refusal ? "REFUSED: " + *request.refusal : std::string("OK"))
                    << std::endl;
    });
    if (!server.Start(port)) {
        context.err << "zeruru-admin serve: cannot listen on 127.0.0.1:" << port << "\n";
        return kExitRefused;
    }
    context.out << "Serving " << folder << " on " << server.Url("/") << std::endl;
    server.Wait();
    return kExitSuccess;
}

}  // namespace zr::tools

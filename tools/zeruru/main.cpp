// zeruru: the browser. The composition root: on Windows it runs the application object on the
// real desktop with the operating system's HTML control; elsewhere it runs it on the default
// simulated desktop, with the simulated engine, and prints what happened (the log, the boxes, the
// journal of changes).
#include <string>

#include "app/ASBApp.h"

#ifdef _WIN32

#include "engine/webbrowser/WebBrowserEngine.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace {

// The command line after the program's name, as the shell started the program.
std::string ArgumentsOf(const char* commandLine) {
    std::string text = commandLine != nullptr ? commandLine : "";
    std::size_t position = 0;
    if (!text.empty() && text[0] == '"') {
        const std::size_t closing = text.find('"', 1);
        position = closing == std::string::npos ? text.size() : closing + 1;
    } else {
        position = text.find_first_of(" \t");
        position = position == std::string::npos ? text.size() : position;
    }
    position = text.find_first_not_of(" \t", position);
    return position == std::string::npos ? std::string() : text.substr(position);
}

}  // namespace

int main() {
    // OLE on the main thread before anything else; the HTML control for every view after it.
    const zr::engine::webbrowser::OleSession ole;
    zr::engine::webbrowser::WebBrowserEngine engine;
    const zr::engine::ScopedBrowserFactory installed(engine);
    zr::CASBApp app;
    const std::string arguments = ArgumentsOf(zr::GetCommandLineA());
    return zr::AfxWinMain(app, arguments.c_str(), zr::SW_SHOWNORMAL);
}

#else

#include <iostream>
#include <optional>

#include "lib/BrowserRun.h"
#include "lib/Transcript.h"
#include "platform/sim/Desktop.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: zeruru [launch link or launch file]\n";
        return 2;
    }
    zr::sim::Desktop desktop;
    const std::optional<std::string> argument =
        argc == 2 ? std::optional<std::string>(argv[1]) : std::nullopt;
    const zr::tools::BrowserRun run = zr::tools::RunBrowser(argument);
    const std::string log = desktop.machine().files().ReadContent(run.logPath).value_or("");
    std::cout << zr::tools::FormatTranscript(
        zr::tools::CollectTranscript(desktop, log, run.exitCode));
    return run.exitCode;
}

#endif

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
#include <memory>
#include <optional>

#include "engine/chromium/ChromiumEngine.h"
#include "engine/sim/SimEngine.h"
#include "lib/BrowserRun.h"
#include "lib/EngineChoice.h"
#include "lib/Transcript.h"
#include "platform/sim/Desktop.h"

namespace {

int Usage() {
    std::cerr << "usage: zeruru [--engine=sim|chromium] [launch link or launch file]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zr::tools::EngineKind engineKind = zr::tools::EngineKind::Sim;
    std::optional<std::string> argument;
    for (int i = 1; i < argc; ++i) {
        const std::string text = argv[i];
        if (zr::tools::IsEngineOption(text)) {
            const auto chosen = zr::tools::ParseEngineOption(text);
            if (!chosen) {
                return Usage();
            }
            engineKind = *chosen;
        } else if (!argument) {
            argument = text;
        } else {
            return Usage();
        }
    }
    if (const std::string reason = zr::tools::EngineUnavailableReason(engineKind);
        !reason.empty()) {
        std::cerr << "zeruru: " << reason << "\n";
        return 2;
    }
    zr::sim::Desktop desktop;
    std::unique_ptr<zr::engine::BrowserFactory> browserEngine;
    if (engineKind == zr::tools::EngineKind::Chromium) {
        browserEngine = std::make_unique<zr::engine::chromium::ChromiumEngine>();
    } else {
        browserEngine = std::make_unique<zr::engine::sim::SimEngine>();
    }
    const zr::tools::BrowserRun run = zr::tools::RunBrowser(argument, *browserEngine);
    const std::string log = desktop.machine().files().ReadContent(run.logPath).value_or("");
    std::cout << zr::tools::FormatTranscript(
        zr::tools::CollectTranscript(desktop, log, run.exitCode));
    return run.exitCode;
}

#endif

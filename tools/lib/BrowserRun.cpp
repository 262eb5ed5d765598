#include "lib/BrowserRun.h"

#include "app/ASBApp.h"
#include "common/DiagnosticLog.h"
#include "common/ProcessWide.h"
#include "engine/BrowserFactory.h"
#include "engine/sim/SimEngine.h"
#include "framework/AfxState.h"
#include "platform/ProcessExit.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"

namespace zr::tools {

BrowserRun RunBrowser(const std::optional<std::string>& argument) {
    engine::sim::SimEngine browserEngine;
    return RunBrowser(argument, browserEngine);
}

BrowserRun RunBrowser(const std::optional<std::string>& argument,
                      engine::BrowserFactory& browserEngine) {
    // A new process: nothing of an earlier run in this one survives.
    ResetProcessWide();
    AfxResetState();
    const std::string commandLine = argument ? QuoteCommandLineArgument(*argument) : std::string();
    sim::MachineFacts& facts = sim::Desktop::Current().machine().facts();
    facts.program.commandLine = QuoteCommandLineArgument(facts.program.imagePath) +
                                (commandLine.empty() ? std::string() : " " + commandLine);

    const engine::ScopedBrowserFactory installedEngine(browserEngine);
    BrowserRun run;
    // The application computes the same path when it is constructed; the run knows it even when
    // the construction itself ends the process.
    run.logPath = DiagnosticLog::PathForToday();
    try {
        CASBApp app;
        run.exitCode = AfxWinMain(app, commandLine.c_str(), SW_SHOWNORMAL);
    } catch (const ProcessExit& exit) {
        run.exitCode = static_cast<int>(exit.exitCode);
    }
    // The process is over: the library's and the program's process-wide state go with it.
    AfxResetState();
    ResetProcessWide();
    return run;
}

std::string QuoteCommandLineArgument(const std::string& argument) {
    // Backslashes are literal except before a double quote, where they are doubled; the quote
    // itself is escaped.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char character : argument) {
        if (character == '\\') {
            ++backslashes;
            continue;
        }
        if (character == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += character;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace zr::tools

// One run of the browser as a process of the simulated desktop: the composition the real
// program's entry point makes (the application object, the simulated engine), a fresh
// process-wide state, the command line, and the exit code however the process ends.
#pragma once

#include <optional>
#include <string>

namespace zr::engine {
class BrowserFactory;
}

namespace zr::tools {

struct BrowserRun {
    int exitCode = 0;
    std::string logPath;  // the diagnostic log the run wrote to
};

// Runs the browser to its end on the installed desktop, with `argument` as its one command-line
// argument (none: the program is started without one). The calling thread is the program's.
BrowserRun RunBrowser(const std::optional<std::string>& argument);
// The same with the caller's engine (the simulated one, whose site map and browsers the caller
// can reach, or another).
BrowserRun RunBrowser(const std::optional<std::string>& argument,
                      engine::BrowserFactory& browserEngine);

// The command line after the program's name: the argument quoted the way the shell passes it,
// so that a path with blanks stays one parameter.
std::string QuoteCommandLineArgument(const std::string& argument);

}  // namespace zr::tools

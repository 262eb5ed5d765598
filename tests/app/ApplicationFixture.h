// The fixture of the application's tests: the default machine (taskbar, other applications'
// windows), the simulated engine, a fresh process-wide state, and helpers to run the browser's
// application object as the program's entry point does, and to read what it left in the diagnostic
// log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ASBApp.h"
#include "engine/BrowserFactory.h"
#include "engine/sim/SimEngine.h"
#include "platform/Input.h"
#include "platform/sim/ScriptedUser.h"
#include "support/DesktopTest.h"

namespace zr::test {

class ApplicationFixture : public DefaultMachineTest {
protected:
    ApplicationFixture();
    ~ApplicationFixture() override;

    // AfxWinMain with `commandLine`, or the exit code of an ExitProcess on the way.
    static int RunApp(CASBApp& app, const std::string& commandLine);
    // Constructs the application object and runs it; the exit code.
    int Run(const std::string& commandLine);

    // A session in steps, as AfxWinMain runs one: start-up up to the message loop (true when
    // the loop would be entered), the loop for a while (pre-translation and idle work
    // included), then the loop to its end (the exit code).
    bool StartSession(CASBApp& app, const std::string& commandLine);
    void RunSessionFor(CASBApp& app, DWORD milliseconds);
    int FinishSession(CASBApp& app);

    // The lines of today's log file, without their line ends.
    std::vector<std::string> LogLines();
    // The log's lines without their "%H:%M:%S " time stamps, from the last run's banner on.
    std::vector<std::string> LastRunLines();

    // The scripted user answers the box whose text contains `text` with `key`.
    void Answer(std::string text, UINT key = VK_RETURN);
    // The main frame is asked to close `afterMs` after the last scripted action, and the
    // candidate confirms.
    void CloseMainWindowAfter(std::int64_t afterMs);
    std::vector<sim::ShownBox> Boxes();
    // The journal's calls, in order, without the ones the application's own windows make while
    // they are built and painted.
    std::vector<std::string> JournalCalls();

    // Writes a file of the simulated machine.
    void WriteFile(const std::string& path, const std::string& content);
    std::int64_t Now();

    // The engine the browser view hosts, installed as the program's entry point installs it.
    engine::sim::SimEngine simEngine;

private:
    bool m_sessionQuit = false;
    engine::ScopedBrowserFactory m_installedEngine{simEngine};
};

}  // namespace zr::test

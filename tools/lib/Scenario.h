// A scenario for the simulated desktop: the machine the browser starts on, the launch argument,
// and what the candidate does (answers to boxes and dialogs, timed key presses, clicks, files
// that appear, windows asked to close, programs started). Read from JSON (docs/scenarios.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lib/EngineChoice.h"
#include "lib/PageActions.h"
#include "lib/ScenarioChecks.h"
#include "lib/UpgradeEndpoint.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::tools {

// A scenario text that cannot be run: not JSON, an unknown field, a value of the wrong kind.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScenarioRegistryValue {
    HKEY root = nullptr;
    std::string key;
    std::string name;
    std::optional<sim::RegistryValue> value;  // none: the value is deleted
};

struct ScenarioFile {
    std::string path;
    std::string content;
};

// Another application's window on the desktop at the start.
struct ScenarioWindow {
    sim::ForeignWindowSetup setup;
    bool foreground = false;
    bool hung = false;                      // its program no longer answers
    std::optional<std::int64_t> hungForMs;  // ... until then (none: for good)
};

// The candidate's own web browser, another program showing a page of the simulated engine (the
// course page an exam hands its results back to).
struct ScenarioBrowser {
    std::string frameClass = "IEFrame";  // or "MozillaWindowClass"
    std::string title = "Course";
    std::string url;
    DWORD processId = 0;  // 0: a process of its own is not modelled
};

// One timed step of the candidate (or of the machine), `afterMs` after the previous one.
struct ScenarioAction {
    enum class Kind {
        Keys,
        Text,
        Click,
        ClickAt,
        Close,
        SaveFile,
        Page,
        Observe,
        Start,
        Secure,
        SignIn,
        Hang
    };
    Kind kind = Kind::Keys;
    std::int64_t afterMs = 0;
    std::vector<UINT> keys;  // Keys: pressed in order, released in reverse
    // Text: typed; SaveFile: the content; Observe: the label; Secure: the option chosen
    std::string text;
    sim::WindowFinder window;               // Click, Close, Hang
    std::optional<std::int64_t> forMs;      // Hang: how long (none: for good)
    POINT point{};                          // ClickAt
    std::string path;                       // SaveFile
    PageAction page;                        // Page (its own afterMs is not used)
    sim::ProcessFacts process{};            // Start: the program started (id 0: the next free)
    sim::ForeignWindowSetup startedWindow;  // Start: its window, which comes up in front
    bool activate = true;                   // Start: the window takes the foreground
    // A step only that engine's session needs (where the engines' sessions part); none: every
    // engine's.
    std::optional<EngineKind> engine;
};

// The assessment server the session runs against: pages by path, served on loopback by the
// reference server; every request it receives is verified after the run. It can play the
// upgrade endpoint too. Text values of the machine's registry may name its address as
// "{server}" ("http://127.0.0.1:<port>"), replaced once the server listens.
struct ScenarioServer {
    std::vector<std::pair<std::string, std::string>> pages;  // path ("/start.htm"), HTML
    // A folder whose files are served as pages too (relative to the scenario file; read by
    // LoadSiteFolders).
    std::optional<std::string> pagesFolder;
    // The path the launch link names; the link is made once the server's port is known.
    std::optional<std::string> launchPath;
    std::optional<UpgradeOffer> upgrade;
};

// A later session on the same machine: the browser started again with the same launch, once
// the session before it has ended and `afterMs` more have passed, with the candidate's own
// answers and actions.
struct ScenarioSession {
    std::int64_t afterMs = 0;
    std::vector<sim::BoxExpectation> boxes;
    std::vector<ScenarioAction> actions;
};

struct Scenario {
    std::string description;
    sim::DesktopOptions desktop;
    sim::MachineFacts facts;
    std::optional<SYSTEMTIME> startUtc;  // none: the desktop's default start date
    std::vector<ScenarioWindow> windows;
    std::vector<ScenarioBrowser> browsers;
    std::vector<ScenarioRegistryValue> registry;
    std::vector<ScenarioFile> files;
    std::optional<std::string> launch;  // the command-line argument; none: no argument
    std::vector<sim::BoxExpectation> boxes;
    std::vector<ScenarioAction> actions;
    std::optional<ScenarioServer> server;
    // Pages the engine answers itself, by full address, without a server.
    std::vector<std::pair<std::string, std::string>> sitePages;
    // Folders of pages the engine answers itself: a base address ("https://reference.example/")
    // and a folder, relative to the scenario file; read into `sitePages` by LoadSiteFolders.
    std::vector<std::pair<std::string, std::string>> siteFolders;
    std::vector<ScenarioSession> laterSessions;
    // What the run must show (docs/scenarios.md, "expect").
    std::vector<ScenarioCheck> checks;
};

// Throws ScenarioError naming what is wrong and where.
Scenario ParseScenario(std::string_view json);

// Adds every file below each of the scenario's site folders to its site pages, at the folder's
// base address plus the file's path in the folder, and the files of the server's pages folder
// to its pages. A relative folder is taken from `scenarioFolder`. Throws ScenarioError for a
// folder that cannot be read.
void LoadSiteFolders(Scenario& scenario, const std::filesystem::path& scenarioFolder);

// The virtual key named `name` ("RETURN", "ALT", "F4", "A", "7", ...); ScenarioError when none.
UINT VirtualKeyNamed(std::string_view name);

}  // namespace zr::tools

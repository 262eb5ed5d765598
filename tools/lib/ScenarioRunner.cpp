#include "lib/ScenarioRunner.h"

#include <memory>

#include "app/ProcessWide.h"
#include "bridge/FrameDialog.h"
#include "engine/sim/SimEngine.h"
#include "lib/BrowserRun.h"
#include "lib/LaunchEncoder.h"
#include "lib/PageActions.h"
#include "lib/ReferenceServer.h"
#include "lib/WindowObservation.h"
#include "platform/sim/Baton.h"
#include "platform/sim/VirtualClock.h"

namespace zr::tools {
namespace {

void BuildMachine(const Scenario& scenario, sim::Desktop& desktop) {
    sim::Machine& machine = desktop.machine();
    machine.facts() = scenario.facts;
    sim::BatonGuard guard(desktop.baton());
    if (scenario.startUtc) {
        desktop.clock().SetStart(*scenario.startUtc);
    }
    for (const ScenarioWindow& window : scenario.windows) {
        const HWND hwnd = desktop.foreignWindows().Create(window.spec);
        if (window.foreground) {
            desktop.foreignWindows().MakeForeground(hwnd);
        }
    }
    for (const ScenarioRegistryValue& value : scenario.registry) {
        if (value.value) {
            machine.registry().SetValue(value.root, value.key, value.name, *value.value);
        } else {
            machine.registry().DeleteValue(value.root, value.key, value.name);
        }
    }
    for (const ScenarioFile& file : scenario.files) {
        machine.files().WriteContent(file.path, file.content);
    }
}

// What a top-level window is to the browser: one of its pop-ups (with the address it was opened
// with) or its frame window.
std::string SecondaryWindowRole(HWND hwnd) {
    const SecondaryWindowsState& state = ProcessWide().secondaryWindows;
    for (const auto& [href, window] : state.popUps) {
        if (window == hwnd) {
            return "pop-up \"" + href + "\"";
        }
    }
    return state.frame != nullptr && state.frame->m_hWnd == hwnd ? "frame" : "";
}

PageAction WithDelay(PageAction action, std::int64_t afterMs) {
    action.afterMs = afterMs;
    return action;
}

void ScriptUser(const Scenario& scenario, sim::Desktop& desktop,
                engine::sim::SimEngine& browserEngine,
                std::vector<WindowObservation>& observations) {
    sim::BatonGuard guard(desktop.baton());
    sim::ScriptedUser& user = desktop.user();
    for (const sim::BoxExpectation& box : scenario.boxes) {
        user.ExpectBox(box);
    }
    for (const ScenarioAction& action : scenario.actions) {
        switch (action.kind) {
            case ScenarioAction::Kind::Keys:
                // Held in order and released in reverse, as PressKeys does for a list.
                for (std::size_t i = 0; i < action.keys.size(); ++i) {
                    user.KeyDown(action.keys[i], i == 0 ? action.afterMs : 0);
                }
                for (auto key = action.keys.rbegin(); key != action.keys.rend(); ++key) {
                    user.KeyUp(*key, 0);
                }
                break;
            case ScenarioAction::Kind::Text:
                user.TypeText(action.text, action.afterMs);
                break;
            case ScenarioAction::Kind::Click:
                user.Click(action.window, action.afterMs);
                break;
            case ScenarioAction::Kind::ClickAt:
                user.ClickAt(action.point, action.afterMs);
                break;
            case ScenarioAction::Kind::Close:
                user.CloseWindow(action.window, action.afterMs);
                break;
            case ScenarioAction::Kind::SaveFile:
                user.SaveFile(action.path, action.text, action.afterMs);
                break;
            case ScenarioAction::Kind::Page:
                SchedulePageAction(desktop, browserEngine, WithDelay(action.page, action.afterMs));
                break;
            case ScenarioAction::Kind::Observe:
                user.Observe(
                    [&desktop, &observations, label = action.text] {
                        observations.push_back(
                            {desktop.clock().Now(), label,
                             DescribeProgramWindows(desktop, SecondaryWindowRole)});
                    },
                    action.afterMs);
                break;
            case ScenarioAction::Kind::Start:
                user.StartApplication(action.process, action.startedWindow, action.afterMs);
                break;
        }
    }
}

// The verifier's verdict on each request, against the session's clock: the request time must
// lie within the run's time limit of its start.
std::vector<std::string> VerifiedRequests(const ReferenceServer& server, std::int64_t startSeconds,
                                          std::int64_t timeLimitMs) {
    constexpr std::int64_t kMsPerMinute = std::int64_t{60} * 1000;
    constexpr int kLeewayMinutes = 5;
    const VerifyOptions options{startSeconds,
                                static_cast<int>(timeLimitMs / kMsPerMinute) + kLeewayMinutes};
    std::vector<std::string> lines;
    for (const ServedRequest& request : server.requests()) {
        const std::optional<std::string> refusal = VerifyServedRequest(request, options);
        std::string line = request.method + " " + request.target + ": " +
                           (refusal ? "REFUSED " + *refusal : std::string("OK"));
        for (const UploadedFile& file : request.files) {
            line += " [" + file.field + ": " + file.fileName + ", " +
                    std::to_string(file.content.size()) + " bytes]";
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

Transcript RunScenario(const Scenario& scenario) {
    sim::Desktop desktop(scenario.desktop);
    BuildMachine(scenario, desktop);
    engine::sim::SimEngine browserEngine;
    for (const auto& [url, html] : scenario.sitePages) {
        browserEngine.siteMap().AddHtml(url, html);
    }
    std::optional<std::string> launch = scenario.launch;
    std::unique_ptr<ReferenceServer> server;
    if (scenario.server) {
        server = std::make_unique<ReferenceServer>(
            PageMap(scenario.server->pages.begin(), scenario.server->pages.end()));
        if (!server->Start()) {
            desktop.RecordFailure("the assessment server cannot listen on loopback");
        } else if (scenario.server->launchPath) {
            launch = MakeUrlFormLink(server->Url(*scenario.server->launchPath));
        }
    }
    std::vector<WindowObservation> observations;
    ScriptUser(scenario, desktop, browserEngine, observations);
    // The transcript shows what the browser changed, not how the machine was set up.
    desktop.journal().Clear();
    std::int64_t startSeconds = 0;
    {
        const sim::BatonGuard guard(desktop.baton());
        startSeconds = desktop.clock().NowUnixMs() / 1000;
    }
    const BrowserRun run = RunBrowser(launch, browserEngine);
    const std::string log = desktop.machine().files().ReadContent(run.logPath).value_or("");
    Transcript transcript = CollectTranscript(desktop, log, run.exitCode);
    if (server != nullptr) {
        server->Stop();
        transcript.serverRequests =
            VerifiedRequests(*server, startSeconds, scenario.desktop.timeLimitMs);
    }
    transcript.windows = std::move(observations);
    return transcript;
}

}  // namespace zr::tools

#include "lib/ScenarioRunner.h"

#include "lib/BrowserRun.h"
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

void ScriptUser(const Scenario& scenario, sim::Desktop& desktop,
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
                for (const UINT key : action.keys) {
                    user.KeyDown(key, &key == &action.keys.front() ? action.afterMs : 0);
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
            case ScenarioAction::Kind::Observe:
                user.Observe(
                    [&desktop, &observations, label = action.text] {
                        observations.push_back(
                            {desktop.clock().Now(), label, DescribeProgramWindows(desktop)});
                    },
                    action.afterMs);
                break;
        }
    }
}

}  // namespace

Transcript RunScenario(const Scenario& scenario) {
    sim::Desktop desktop(scenario.desktop);
    BuildMachine(scenario, desktop);
    std::vector<WindowObservation> observations;
    ScriptUser(scenario, desktop, observations);
    // The transcript shows what the browser changed, not how the machine was set up.
    desktop.journal().Clear();
    const BrowserRun run = RunBrowser(scenario.launch);
    const std::string log = desktop.machine().files().ReadContent(run.logPath).value_or("");
    Transcript transcript = CollectTranscript(desktop, log, run.exitCode);
    transcript.windows = std::move(observations);
    return transcript;
}

}  // namespace zr::tools

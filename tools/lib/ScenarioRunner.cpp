#include "lib/ScenarioRunner.h"

#include <algorithm>
#include <memory>

#include "engine/HtmlDocument.h"
#include "engine/WebBrowser.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/sim/ForeignBrowser.h"
#include "engine/sim/SimEngine.h"
#include "lib/BrowserRun.h"
#include "lib/LaunchEncoder.h"
#include "lib/PageActions.h"
#include "lib/ReferenceServer.h"
#include "lib/Story.h"
#include "lib/WindowNames.h"
#include "lib/WindowObservation.h"
#include "platform/Registry.h"
#include "platform/sim/Activation.h"
#include "platform/sim/Baton.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowTree.h"

namespace zr::tools {
namespace {

// A registry text with "{server}" replaced by the scenario server's address.
sim::RegistryValue WithServerAddress(sim::RegistryValue value, const std::string& server) {
    constexpr std::string_view kPlaceholder = "{server}";
    if (value.type != REG_SZ || server.empty()) {
        return value;
    }
    std::string text(value.data.begin(), value.data.end());
    text = text.substr(0, text.find('\0'));
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + server.size())) {
        text.replace(at, kPlaceholder.size(), server);
    }
    return sim::RegistryValue::String(text);
}

// `serverAddress` is the scenario server's "http://127.0.0.1:<port>", empty without one.
void BuildMachine(const Scenario& scenario, sim::Desktop& desktop,
                  const std::string& serverAddress) {
    sim::Machine& machine = desktop.machine();
    machine.facts() = scenario.facts;
    sim::BatonGuard guard(desktop.baton());
    if (scenario.startUtc) {
        desktop.clock().SetStart(*scenario.startUtc);
    }
    for (const ScenarioWindow& window : scenario.windows) {
        const HWND hwnd = desktop.foreignWindows().Create(window.setup);
        if (window.foreground) {
            desktop.foreignWindows().MakeForeground(hwnd);
        }
        if (window.hung) {
            desktop.foreignWindows().Hang(hwnd, window.hungForMs);
        }
    }
    for (const ScenarioRegistryValue& value : scenario.registry) {
        if (value.value) {
            machine.registry().SetValue(value.root, value.key, value.name,
                                        WithServerAddress(*value.value, serverAddress));
        } else {
            machine.registry().DeleteValue(value.root, value.key, value.name);
        }
    }
    for (const ScenarioFile& file : scenario.files) {
        machine.files().WriteContent(file.path, file.content);
    }
}

PageAction WithDelay(PageAction action, std::int64_t afterMs) {
    action.afterMs = afterMs;
    return action;
}

// What the run keeps of the candidate and the screen while it goes.
struct RunRecord {
    WindowNames names;
    std::vector<WindowObservation> observations;
    std::vector<CandidateStep> steps;
    // Looks handed to the browser's thread whose pictures have not been taken yet.
    std::vector<std::string> looksDue;
};

// Creates the browser's controls with one engine and finds other programs' pages with another:
// the candidate's own browser on the simulated desktop is the simulated engine's, whichever
// engine the program's controls come from, and it hands its page out as Windows does.
class ControlsAndForeignPages final : public engine::BrowserFactory {
public:
    ControlsAndForeignPages(engine::BrowserFactory& controls, engine::BrowserFactory& foreign)
        : m_controls(controls), m_foreign(foreign) {}

    std::unique_ptr<engine::WebBrowser> CreateBrowser(
        const engine::BrowserCreation& creation) override {
        return m_controls.CreateBrowser(creation);
    }
    std::shared_ptr<engine::HtmlDocument> DocumentFromAccessibleObject(void* object) override {
        return m_foreign.DocumentFromAccessibleObject(object);
    }

private:
    engine::BrowserFactory& m_controls;
    engine::BrowserFactory& m_foreign;
};

// The pictures of the pages that Chromium's controls on the screen show, once none is on its
// way. On the browser's thread only: the browser's answers come there.
RenderedPages TakeRenderedPages(sim::Desktop& desktop,
                                engine::chromium::ChromiumEngine& chromiumEngine) {
    WaitForChromiumPages(chromiumEngine);
    RenderedPages pages;
    // A page that asks the host meanwhile may open or close a control.
    const std::vector<engine::chromium::ChromiumBrowser*> browsers = chromiumEngine.browsers();
    for (engine::chromium::ChromiumBrowser* browser : browsers) {
        const auto& current = chromiumEngine.browsers();
        if (std::find(current.begin(), current.end(), browser) == current.end() ||
            !desktop.tree().IsVisible(browser->window())) {
            continue;
        }
        if (std::optional<std::string> png = browser->CaptureScreenshot()) {
            pages.emplace(browser->window(), std::move(*png));
        }
    }
    return pages;
}

// A look at the screen now: what the program's windows show goes into the record, and the look
// to the run's caller. On Chromium the pictures of its pages are taken on the browser's thread,
// so the caller gets the look from there.
void Look(sim::Desktop& desktop, engine::sim::SimEngine& simEngine,
          engine::chromium::ChromiumEngine* chromiumEngine, RunRecord& record,
          const RunOptions& options, const std::string& label) {
    record.observations.push_back(DescribeProgramWindows(desktop, record.names, label));
    if (!options.onLook) {
        return;
    }
    if (chromiumEngine == nullptr) {
        const RenderedPages none;
        options.onLook(
            ScreenLook{desktop, simEngine, record.names, desktop.clock().Now(), label, none});
        return;
    }
    record.looksDue.push_back(label);
    chromiumEngine->Post([&desktop, &simEngine, chromiumEngine, &record, &options, label] {
        if (const auto due = std::find(record.looksDue.begin(), record.looksDue.end(), label);
            due != record.looksDue.end()) {
            record.looksDue.erase(due);
        }
        const RenderedPages rendered = TakeRenderedPages(desktop, *chromiumEngine);
        options.onLook(
            ScreenLook{desktop, simEngine, record.names, desktop.clock().Now(), label, rendered});
    });
}

// The name of the window in front now.
std::string FrontWindowName(sim::Desktop& desktop, WindowNames& names) {
    const HWND front = desktop.activation().Foreground();
    if (front == nullptr) {
        return "nothing";
    }
    const std::string name = names.NameOf(desktop, front);
    return name.empty() ? desktop.tree().Describe(front) : name;
}

// With the story asked for, each action is preceded at its moment by a note of what the
// candidate does, which also tells what was in front after the action before.
void NoteStep(sim::Desktop& desktop, RunRecord& record, const ScenarioAction& action,
              std::int64_t afterMs) {
    desktop.user().Act(
        [&desktop, &record, step = DescribeAction(action)]() mutable {
            if (!record.steps.empty()) {
                record.steps.back().inFront = FrontWindowName(desktop, record.names);
            }
            step.timeMs = desktop.clock().Now();
            record.steps.push_back(std::move(step));
        },
        afterMs);
}

// The page actions go to whichever engine the browser runs on (`chromiumEngine` when set); the
// steps for the other engine alone are left out.
void ScriptUser(const std::vector<sim::BoxExpectation>& boxes,
                const std::vector<ScenarioAction>& actions, sim::Desktop& desktop,
                engine::sim::SimEngine& simEngine, engine::chromium::ChromiumEngine* chromiumEngine,
                RunRecord& record, const RunOptions& options) {
    sim::BatonGuard guard(desktop.baton());
    sim::ScriptedUser& user = desktop.user();
    for (const sim::BoxExpectation& box : boxes) {
        user.ExpectBox(box);
    }
    const EngineKind running = chromiumEngine != nullptr ? EngineKind::Chromium : EngineKind::Sim;
    for (ScenarioAction action : actions) {
        if (action.engine && *action.engine != running) {
            continue;
        }
        if (options.story) {
            NoteStep(desktop, record, action, action.afterMs);
            action.afterMs = 0;
        }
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
                if (chromiumEngine != nullptr) {
                    SchedulePageAction(desktop, *chromiumEngine,
                                       WithDelay(action.page, action.afterMs));
                } else {
                    SchedulePageAction(desktop, simEngine, WithDelay(action.page, action.afterMs));
                }
                break;
            case ScenarioAction::Kind::Observe:
                user.Observe(
                    [&desktop, &simEngine, chromiumEngine, &record, &options, label = action.text] {
                        Look(desktop, simEngine, chromiumEngine, record, options, label);
                    },
                    action.afterMs);
                break;
            case ScenarioAction::Kind::Start:
                user.StartApplication(action.process, action.startedWindow, action.afterMs,
                                      action.activate);
                break;
            case ScenarioAction::Kind::Secure:
                user.Act(
                    [&desktop, option = action.text] {
                        if (!desktop.secureDesktop().Choose(option)) {
                            desktop.RecordFailure("the secure desktop offers no \"" + option +
                                                  "\"");
                        }
                    },
                    action.afterMs);
                break;
            case ScenarioAction::Kind::SignIn:
                user.Act(
                    [&desktop] {
                        if (!desktop.secureDesktop().SignIn()) {
                            desktop.RecordFailure("nobody is signed out to sign in again");
                        }
                    },
                    action.afterMs);
                break;
            case ScenarioAction::Kind::Hang:
                user.Act(
                    [&desktop, finder = action.window, forMs = action.forMs] {
                        const HWND hwnd = desktop.user().Find(finder);
                        if (hwnd == nullptr) {
                            desktop.RecordFailure("a scripted hang found no window of class \"" +
                                                  finder.className + "\"");
                            return;
                        }
                        std::optional<std::int64_t> until;
                        if (forMs) {
                            until = desktop.clock().Now() + *forMs;
                        }
                        desktop.foreignWindows().Hang(hwnd, until);
                    },
                    action.afterMs);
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
        std::string line = request.method + " " + request.target + ": ";
        if (request.upgrade) {
            line += *request.upgrade;  // the upgrade endpoint's requests carry no code
        } else {
            const std::optional<std::string> refusal = VerifyServedRequest(request, options);
            line += refusal ? "REFUSED " + *refusal : std::string("OK");
        }
        lines.push_back(line + DescribeUploadedFiles(request));
    }
    return lines;
}

}  // namespace

Transcript RunScenario(const Scenario& scenario, EngineKind engineKind, const RunOptions& options) {
    sim::Desktop desktop(scenario.desktop);
    engine::sim::SimEngine simEngine;
    std::unique_ptr<engine::chromium::ChromiumEngine> chromiumEngine;
    engine::BrowserFactory* browserEngine = &simEngine;
    if (engineKind == EngineKind::Chromium) {
        chromiumEngine = std::make_unique<engine::chromium::ChromiumEngine>();
        browserEngine = chromiumEngine.get();
    }
    // The candidate's own browsers are the simulated engine's on either engine.
    for (const auto& [url, html] : scenario.sitePages) {
        simEngine.siteMap().AddHtml(url, html);
        if (chromiumEngine) {
            chromiumEngine->AddPage(url, html);
        }
    }
    std::optional<std::string> launch = scenario.launch;
    std::unique_ptr<ReferenceServer> server;
    std::string serverAddress;
    if (scenario.server) {
        server = std::make_unique<ReferenceServer>(
            PageMap(scenario.server->pages.begin(), scenario.server->pages.end()));
        if (scenario.server->upgrade) {
            server->OfferUpgrade(*scenario.server->upgrade);
        }
        if (!server->Start()) {
            desktop.RecordFailure("the assessment server cannot listen on loopback");
        } else {
            serverAddress = server->Url("");
            if (scenario.server->launchPath && !options.launch) {
                launch = MakeUrlFormLink(server->Url(*scenario.server->launchPath));
            }
        }
    }
    if (options.launch) {
        launch = options.launch;
    }
    BuildMachine(scenario, desktop, serverAddress);
    if (options.prepareMachine) {
        const sim::BatonGuard guard(desktop.baton());
        options.prepareMachine(desktop);
    }
    // The candidate's own browsers load their pages through the browser's thread, this one.
    std::vector<std::unique_ptr<engine::sim::ForeignBrowser>> browsers;
    for (const ScenarioBrowser& browser : scenario.browsers) {
        browsers.push_back(std::make_unique<engine::sim::ForeignBrowser>(
            simEngine, browser.frameClass, browser.processId, browser.title));
        browsers.back()->Navigate(browser.url);
    }
    std::unique_ptr<ControlsAndForeignPages> combinedEngine;
    if (chromiumEngine) {
        combinedEngine = std::make_unique<ControlsAndForeignPages>(*chromiumEngine, simEngine);
        browserEngine = combinedEngine.get();
    }
    RunRecord record;
    desktop.journal().SetNamer([&desktop, &record](const std::string& target) {
        return record.names.NameOfTarget(desktop, target);
    });
    ScriptUser(scenario.boxes, scenario.actions, desktop, simEngine, chromiumEngine.get(), record,
               options);
    CheckProbes probes;
    {
        const sim::BatonGuard guard(desktop.baton());
        probes.Schedule(scenario.checks, desktop);
    }
    // The transcript shows what the browser changed, not how the machine was set up.
    desktop.journal().Clear();
    std::int64_t startUnixMs = 0;
    {
        const sim::BatonGuard guard(desktop.baton());
        startUnixMs = desktop.clock().NowUnixMs();
    }
    const std::int64_t startSeconds = startUnixMs / 1000;
    BrowserRun run = RunBrowser(launch, *browserEngine);
    for (const ScenarioSession& session : scenario.laterSessions) {
        {
            const sim::BatonGuard guard(desktop.baton());
            desktop.clock().AdvanceTo(desktop.clock().Now() + session.afterMs);
        }
        ScriptUser(session.boxes, session.actions, desktop, simEngine, chromiumEngine.get(), record,
                   options);
        run = RunBrowser(launch, *browserEngine);
    }
    // Every session of the day writes to the same log.
    const std::optional<std::string> log = desktop.machine().files().ReadContent(run.logPath);
    if (!log && desktop.machine().files().Exists(run.logPath)) {
        const sim::BatonGuard guard(desktop.baton());
        desktop.RecordFailure("the log " + run.logPath + " is not a file and cannot be read");
    }
    probes.ReadAtEnd(scenario.checks, desktop);
    {
        const sim::BatonGuard guard(desktop.baton());
        if (!record.steps.empty()) {
            record.steps.back().inFront = FrontWindowName(desktop, record.names);
        }
        for (const std::string& label : record.looksDue) {
            desktop.RecordFailure("no picture of the look \"" + label +
                                  "\": the browser took no more messages after it");
        }
        if (options.onLook) {
            const RenderedPages none;  // Chromium's controls are gone with the browser
            options.onLook(ScreenLook{desktop, simEngine, record.names, desktop.clock().Now(),
                                      "the end", none});
        }
    }
    Transcript transcript = CollectTranscript(desktop, log.value_or(""), run.exitCode);
    record.names.NameJournal(transcript.journal);
    transcript.checks = EvaluateChecks(scenario.checks, probes, transcript);
    transcript.stopped = std::any_of(
        transcript.failures.begin(), transcript.failures.end(), [](const sim::Failure& failure) {
            return failure.text == sim::Scheduler::kTimeLimit ||
                   failure.text == sim::Scheduler::kWaitsForInput ||
                   failure.text == sim::Scheduler::kThreadsWaitForEachOther;
        });
    if (server != nullptr) {
        server->Stop();
        transcript.serverRequests =
            VerifiedRequests(*server, startSeconds, scenario.desktop.timeLimitMs);
    }
    transcript.windows = std::move(record.observations);
    transcript.candidate = std::move(record.steps);
    transcript.startUnixMs = startUnixMs;
    desktop.journal().SetNamer({});
    browsers.clear();
    return transcript;
}

}  // namespace zr::tools

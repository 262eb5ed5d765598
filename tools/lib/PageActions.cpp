/*
 * Turns a scripted PageAction into calls on a candidate object in the right browser control, for
 * either the simulated or the Chromium engine. Each action is queued on the desktop's scripted
 * user at its afterMs. When it fires, it is handed to the engine's own thread: the main view
 * browser's runner for the simulated engine, or the engine's Post for Chromium. Only there does it
 * look up its target control, so a main view or pop-up that is missing at that moment makes the
 * action do nothing. On Chromium the action first waits, for at most kPagePatience, until no
 * control is loading.
 */
#include "lib/PageActions.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/ASBApp.h"
#include "bridge/PopUpDialog.h"
#include "bridge/PopUpRegistry.h"
#include "browser/ASBView.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ChromiumCandidate.h"
#include "engine/chromium/ChromiumEngine.h"
#include "engine/sim/CandidateActions.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimEngine.h"
#include "engine/sim/TaskRunner.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::tools {
namespace {

// How long the candidate waits for a page that is on its way before acting all the same.
constexpr std::chrono::seconds kPagePatience{20};

// The control of the main view, while there is one (either engine's).
template <class Engine>
auto* MainViewBrowser(Engine& browserEngine) {
    // Null when there is no current app, no main view, or the engine has no control for the view's
    // window.
    const CASBApp* app = CASBApp::Current();
    return app == nullptr || app->mainView == nullptr
               ? nullptr
               : browserEngine.FindBrowser(app->mainView->BrowserControlWindow());
}

// The control the action is for: the registered pop-up's for its address, else the main view's.
template <class Engine>
auto* BrowserFor(Engine& browserEngine, const PageAction& action) {
    // An empty popUp means the main view. A pop-up that is not registered under that address, or
    // whose window the engine does not know, gives null, and the caller then drops the action.
    if (action.popUp.empty()) {
        return MainViewBrowser(browserEngine);
    }
    const CPopUpDialog* popUp = FindPopUp(action.popUp);
    return popUp != nullptr ? browserEngine.FindBrowser(popUp->browser().m_hWnd) : nullptr;
}

// The same actions on either engine's candidate.
template <class Candidate>
void Perform(Candidate& candidate, const PageAction& action) {
    // Type focuses the target only when one is named; with an empty target the characters go to
    // whatever already has the focus.
    switch (action.kind) {
        case PageAction::Kind::Click:
            candidate.Click(action.target);
            break;
        case PageAction::Kind::Focus:
            candidate.Focus(action.target);
            break;
        case PageAction::Kind::Type:
            if (!action.target.empty()) {
                candidate.Focus(action.target);
            }
            candidate.Type(action.text);
            break;
        case PageAction::Kind::ChooseFile:
            candidate.ChooseFile(action.target, action.fileName, action.text);
            break;
        case PageAction::Kind::Submit:
            candidate.Submit(action.target);
            break;
    }
}

}  // namespace

void ScheduleInBrowser(sim::Desktop& desktop, engine::sim::SimEngine& browserEngine,
                       std::function<void()> work, std::int64_t afterMs) {
    // Works in two hops: the scripted user runs the outer lambda at its time, and that lambda
    // posts `work` onto the main view browser's runner. If the main view has no browser then,
    // `work` is dropped. browserEngine is captured by reference and must outlive the schedule.
    desktop.user().Act(
        [&browserEngine, work = std::move(work)] {
            // The clock may have moved on in another thread; the page is the browser's.
            if (engine::sim::SimBrowser* browser = MainViewBrowser(browserEngine)) {
                browser->runner().Post(work);
            }
        },
        afterMs);
}

void SchedulePageAction(sim::Desktop& desktop, engine::sim::SimEngine& browserEngine,
                        const PageAction& action) {
    // The control is looked up inside the posted work rather than now, so a pop-up opened after
    // scheduling can still be found. Because the post goes through the main view's runner, even a
    // pop-up action needs the main view to have a browser.
    ScheduleInBrowser(
        desktop, browserEngine,
        [&browserEngine, action] {
            if (engine::sim::SimBrowser* browser = BrowserFor(browserEngine, action)) {
                engine::sim::CandidateActions candidate(*browser);
                Perform(candidate, action);
            }
        },
        action.afterMs);
}

void SchedulePageAction(sim::Desktop& desktop, engine::chromium::ChromiumEngine& browserEngine,
                        const PageAction& action) {
    // Posts through the engine rather than through a particular browser, so this path does not
    // depend on the main view existing when the time comes.
    desktop.user().Act(
        [&browserEngine, action] {
            // Run from the browser's thread, where the engine's hidden window lives.
            browserEngine.Post([&browserEngine, action] {
                // Waiting first lets the lookup and the action see finished pages, unless
                // kPagePatience runs out.
                WaitForChromiumPages(browserEngine);
                if (engine::chromium::ChromiumBrowser* browser =
                        BrowserFor(browserEngine, action)) {
                    engine::chromium::ChromiumCandidate candidate(*browser);
                    Perform(candidate, action);
                }
            });
        },
        action.afterMs);
}

void WaitForChromiumPages(engine::chromium::ChromiumEngine& browserEngine) {
    browserEngine.RunUntil(
        [&browserEngine] {
            const std::vector<engine::chromium::ChromiumBrowser*>& browsers =
                browserEngine.browsers();
            // none_of over an empty list is true, so with no controls the condition holds at once.
            return std::none_of(browsers.begin(), browsers.end(),
                                [](const engine::chromium::ChromiumBrowser* browser) {
                                    return browser->Loading();
                                });
        },
        kPagePatience);
}

}  // namespace zr::tools

#include "lib/PageActions.h"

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

// The control of the main view, while there is one.
engine::sim::SimBrowser* MainViewBrowser(engine::sim::SimEngine& browserEngine) {
    const CASBApp* app = CASBApp::Current();
    if (app == nullptr || app->mainView == nullptr) {
        return nullptr;
    }
    return browserEngine.FindBrowser(app->mainView->BrowserControlWindow());
}

// The control the action is for: the registered pop-up's for its address, else the main view's.
engine::sim::SimBrowser* BrowserFor(engine::sim::SimEngine& browserEngine,
                                    const PageAction& action) {
    if (action.popUp.empty()) {
        return MainViewBrowser(browserEngine);
    }
    const CPopUpDialog* popUp = FindPopUp(action.popUp);
    return popUp != nullptr ? browserEngine.FindBrowser(popUp->browser().m_hWnd) : nullptr;
}

engine::chromium::ChromiumBrowser* MainViewBrowser(
    engine::chromium::ChromiumEngine& browserEngine) {
    const CASBApp* app = CASBApp::Current();
    if (app == nullptr || app->mainView == nullptr) {
        return nullptr;
    }
    return browserEngine.FindBrowser(app->mainView->BrowserControlWindow());
}

// The same actions on either engine's candidate.
template <class Candidate>
void Perform(Candidate& candidate, const PageAction& action) {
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
    desktop.user().Act(
        [&browserEngine, action] {
            // Run from the browser's thread, where the engine's hidden window lives.
            browserEngine.Post([&browserEngine, action] {
                if (engine::chromium::ChromiumBrowser* browser = MainViewBrowser(browserEngine)) {
                    engine::chromium::ChromiumCandidate candidate(*browser);
                    Perform(candidate, action);
                }
            });
        },
        action.afterMs);
}

}  // namespace zr::tools

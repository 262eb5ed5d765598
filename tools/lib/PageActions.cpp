#include "lib/PageActions.h"

#include "app/ASBApp.h"
#include "bridge/PopUpDialog.h"
#include "bridge/PopUpRegistry.h"
#include "browser/ASBView.h"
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

void Perform(engine::sim::SimBrowser& browser, const PageAction& action) {
    engine::sim::CandidateActions candidate(browser);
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
                Perform(*browser, action);
            }
        },
        action.afterMs);
}

}  // namespace zr::tools

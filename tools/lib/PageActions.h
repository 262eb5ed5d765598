// What the candidate does inside the exam page or a pop-up's page: click, focus, type, choose a
// file, submit a form. Each is scheduled on the desktop's clock and runs on the browser's own
// thread, in the page the main view (or the pop-up) shows at that moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zr::sim {
class Desktop;
}

namespace zr::engine::sim {
class SimEngine;
}

namespace zr::engine::chromium {
class ChromiumEngine;
}

namespace zr::tools {

struct PageAction {
    enum class Kind { Click, Focus, Type, ChooseFile, Submit };
    Kind kind = Kind::Click;
    std::string target;    // an element id (or, for Click, a link's or button's text)
    std::string text;      // Type: the characters; ChooseFile: the file's bytes
    std::string fileName;  // ChooseFile
    std::int64_t afterMs = 0;
    // The address the pop-up was opened with whose page is acted in; empty: the main view's.
    std::string popUp;
};

// Schedules `action` after the desktop's earlier scripted actions. The engine must be the one
// the browser runs on.
void SchedulePageAction(sim::Desktop& desktop, engine::sim::SimEngine& browserEngine,
                        const PageAction& action);

// The same in a page of the Chromium engine, once no page of its controls is on its way.
void SchedulePageAction(sim::Desktop& desktop, engine::chromium::ChromiumEngine& browserEngine,
                        const PageAction& action);

// On the browser's thread: takes Chromium's messages until no page of its controls is on its
// way, for a generous while at most, as a person waits for a page before acting in it or
// looking at it. The pages come on real time, which the desktop's clock need not keep up with;
// the clock stands still meanwhile.
void WaitForChromiumPages(engine::chromium::ChromiumEngine& browserEngine);

// Runs `work` on the browser's thread `afterMs` after the desktop's earlier scripted actions,
// while the main view shows a page; nothing when it shows none.
void ScheduleInBrowser(sim::Desktop& desktop, engine::sim::SimEngine& browserEngine,
                       std::function<void()> work, std::int64_t afterMs);

}  // namespace zr::tools

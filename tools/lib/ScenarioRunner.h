// Runs a scenario: builds its machine on a fresh simulated desktop, scripts the candidate, runs
// the browser to its end and collects the transcript.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "lib/EngineChoice.h"
#include "lib/Scenario.h"
#include "lib/Transcript.h"

namespace zr::engine::sim {
class SimEngine;
}

namespace zr::tools {

class WindowNames;

// Pictures of the pages a real engine rendered (PNG), by the window of the control showing each.
using RenderedPages = std::map<HWND, std::string>;

// A look at the screen: at an `observe` of the scenario, and once more when the run has ended.
struct ScreenLook {
    sim::Desktop& desktop;
    engine::sim::SimEngine& simEngine;  // whose controls show their pages as documents
    WindowNames& names;
    std::int64_t timeMs;
    std::string label;  // the observation's; "the end" for the last look
    // On Chromium, what its controls showed at the look.
    const RenderedPages& renderedPages;
};

struct RunOptions {
    // The launch argument instead of the scenario's (a link an outside server made); the
    // scenario's own server then makes none.
    std::optional<std::string> launch;
    // Records what the candidate does and which window is in front after it, for the story.
    bool story = false;
    // Called at each look, with the desktop's baton held. On Chromium the look is taken on the
    // browser's thread, as soon as it takes its messages: the pages' pictures come from there.
    std::function<void(const ScreenLook&)> onLook;
    // Called once the scenario's machine is built, before the browser starts, with the
    // desktop's baton held: for what a scenario cannot say (the soak's injected faults).
    std::function<void(sim::Desktop&)> prepareMachine;
};

// The calling thread becomes the browser's main thread; no desktop may be installed.
Transcript RunScenario(const Scenario& scenario, EngineKind engineKind = EngineKind::Sim,
                       const RunOptions& options = {});

}  // namespace zr::tools

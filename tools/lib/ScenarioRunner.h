// Runs a scenario: builds its machine on a fresh simulated desktop, scripts the candidate, runs
// the browser to its end and collects the transcript.
#pragma once

#include "lib/EngineChoice.h"
#include "lib/Scenario.h"
#include "lib/Transcript.h"

namespace zr::tools {

// The calling thread becomes the browser's main thread; no desktop may be installed.
Transcript RunScenario(const Scenario& scenario, EngineKind engineKind = EngineKind::Sim);

}  // namespace zr::tools

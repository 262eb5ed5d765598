// A simulated desktop with the simulated engine installed as the browser factory, and a message
// loop a test runs for a stretch of the desktop's time.
#pragma once

#include "engine/BrowserFactory.h"
#include "engine/sim/SimEngine.h"
#include "support/DesktopTest.h"

namespace zr::engine::testing {

class EngineDesktopFixture : public test::DesktopTest {
protected:
    // Runs the thread's message loop for `milliseconds` of the desktop's time.
    void PumpFor(int milliseconds);

    sim::SimEngine engine;
    ScopedBrowserFactory installed{engine};
};

}  // namespace zr::engine::testing

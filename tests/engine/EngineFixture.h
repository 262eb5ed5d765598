// A simulated engine without a desktop, one browser control on it with a recording host, and
// the pages it serves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineTestHost.h"
#include "engine/HtmlDocument.h"
#include "engine/HtmlWindow.h"
#include "engine/sim/QueuedTaskRunner.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimEngine.h"

namespace zr::engine::testing {

std::u16string Wide(std::string_view text);
// A variant as text ("<object>" for an object).
std::string TextOf(const Variant& value);

class EngineFixture : public ::testing::Test {
protected:
    void Serve(const std::string& url, const std::string& html) {
        engine.siteMap().AddHtml(url, html);
    }
    // Navigates the control and lets the page load.
    void Load(const std::string& url);
    // Lets posted tasks and due timers run.
    void Pump() { runner.RunUntilIdle(); }

    std::shared_ptr<sim::SimDocument> Top() const;
    // Runs `expression` in the top page and returns its value.
    Variant Evaluate(const std::string& expression);
    std::string EvaluateText(const std::string& expression);

    sim::SimEngine engine;
    sim::QueuedTaskRunner runner;
    EngineTestHost host;
    std::unique_ptr<sim::SimBrowser> browser = engine.CreateHeadlessBrowser(runner, &host, &host);
};

}  // namespace zr::engine::testing

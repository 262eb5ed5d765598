// A whole session on the simulated desktop, from the browser's start to its exit, as the
// scenario runner plays it; beside it the floor of any run there, a desktop made and taken down.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "platform/sim/Desktop.h"

namespace {

zr::tools::Scenario ReadScenario(const std::string& name) {
    const std::filesystem::path folder = ZR_SCENARIO_DIR;
    std::ifstream file(folder / name);
    std::stringstream text;
    text << file.rdbuf();
    zr::tools::Scenario scenario = zr::tools::ParseScenario(text.str());
    zr::tools::LoadSiteFolders(scenario, folder);
    return scenario;
}

void FullSession(benchmark::State& state) {
    const zr::tools::Scenario scenario = ReadScenario("full-session.json");
    for (auto _ : state) {
        const zr::tools::Transcript transcript = zr::tools::RunScenario(scenario);
        if (transcript.exitCode != 0 || !transcript.failures.empty()) {
            state.SkipWithError("the session did not end cleanly");
            break;
        }
    }
}
// Real time: the session's threads hand the desktop to each other.
BENCHMARK(FullSession)->Unit(benchmark::kMillisecond)->UseRealTime();

void DesktopLifetime(benchmark::State& state) {
    for (auto _ : state) {
        const zr::sim::Desktop desktop;
    }
}
BENCHMARK(DesktopLifetime)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

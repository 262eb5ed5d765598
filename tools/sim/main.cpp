// zeruru-sim: runs a scenario (docs/scenarios.md) on the simulated desktop and prints its
// transcript; the exit code is the browser's.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lib/EngineChoice.h"
#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "lib/Transcript.h"

namespace {

constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: zeruru-sim [--json] [--engine=sim|chromium] <scenario.json>\n";
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    zr::tools::EngineKind engineKind = zr::tools::EngineKind::Sim;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--json") {
            json = true;
        } else if (zr::tools::IsEngineOption(argument)) {
            const auto chosen = zr::tools::ParseEngineOption(argument);
            if (!chosen) {
                return Usage();
            }
            engineKind = *chosen;
        } else if (path.empty() && !argument.starts_with("--")) {
            path = argument;
        } else {
            return Usage();
        }
    }
    if (path.empty()) {
        return Usage();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "zeruru-sim: cannot read " << path << "\n";
        return kExitUsage;
    }
    if (const std::string reason = zr::tools::EngineUnavailableReason(engineKind);
        !reason.empty()) {
        std::cerr << "zeruru-sim: " << reason << "\n";
        return kExitUsage;
    }
    std::ostringstream text;
    text << file.rdbuf();
    zr::tools::Scenario scenario;
    try {
        scenario = zr::tools::ParseScenario(text.str());
    } catch (const zr::tools::ScenarioError& error) {
        std::cerr << "zeruru-sim: " << path << ": " << error.what() << "\n";
        return kExitUsage;
    }
    const zr::tools::Transcript transcript = zr::tools::RunScenario(scenario, engineKind);
    for (const zr::sim::Failure& failure : transcript.failures) {
        std::cerr << "zeruru-sim: FAILED: " << failure.text << "\n";
    }
    if (json) {
        // The log is the program's single-byte text: what is not UTF-8 is replaced.
        std::cout << zr::tools::TranscriptToJson(transcript)
                         .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    } else {
        if (!scenario.description.empty()) {
            std::cout << "== Scenario: " << scenario.description << "\n";
        }
        std::cout << zr::tools::FormatTranscript(transcript);
    }
    std::cout.flush();
    if (transcript.stopped) {
        // The program was stopped where it stood, as a process ended from outside: its objects
        // are left as they were, and the exit's leak check would only list them (and, under the
        // sanitizers, end the process before the transcript is written out).
        std::_Exit(transcript.exitCode);
    }
    return transcript.exitCode;
}

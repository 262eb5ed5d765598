// zeruru-soak: runs N randomised sessions on the simulated desktop, from seed SEED on, with
// faults injected, and checks after each what the design promises. A failure prints its seed
// and the command that replays it; the exit code is 1 when any session failed.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "lib/SoakPlan.h"
#include "lib/SoakRun.h"
#include "support/RawHttpServer.h"

namespace {

constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: zeruru-soak [--transcript] [--progress FILE] N SEED\n"
                 "  runs N sessions with the seeds SEED, SEED+1, ...; --transcript prints each\n"
                 "  session's transcript; --progress keeps the running session's seed in FILE\n";
    return kExitUsage;
}

bool ReadNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19) {
        return false;
    }
    value = std::stoull(text);
    return true;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text.empty() ? "none" : text;
}

std::string Counts(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

int main(int argc, char** argv) {
    bool transcripts = false;
    std::string progressPath;
    std::vector<std::string> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--transcript") {
            transcripts = true;
        } else if (argument == "--progress" && i + 1 < argc) {
            progressPath = argv[++i];
        } else {
            numbers.push_back(argument);
        }
    }
    std::uint64_t count = 0;
    std::uint64_t firstSeed = 0;
    if (numbers.size() != 2 || !ReadNumber(numbers[0], count) ||
        !ReadNumber(numbers[1], firstSeed)) {
        return Usage();
    }
    // The server that drops every connection unanswered.
    zr::test::RawHttpServer dropping;
    dropping.Serve({});
    std::map<std::string, int> routes;
    std::map<std::string, int> faults;
    std::map<std::string, int> fired;
    std::map<std::string, int> exitCodes;
    std::uint64_t failed = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t seed = firstSeed + i;
        if (!progressPath.empty()) {
            std::ofstream(progressPath, std::ios::trunc) << seed << "\n";
        }
        const zr::tools::SoakPlan plan = zr::tools::PlanSoakSession(seed, dropping.port());
        if (transcripts) {
            // Before the run, so that a session that never ends still shows what it was.
            std::cout << "== Plan of session " << seed << "\n" << plan.Outline() << std::flush;
        }
        const zr::tools::SoakOutcome outcome = zr::tools::RunSoakSession(plan, transcripts);
        ++routes[plan.route];
        for (const std::string& fault : plan.Describe()) {
            ++faults[fault];
        }
        for (const std::string& call : outcome.faultsFired) {
            ++fired[call];
        }
        ++exitCodes[std::to_string(outcome.exitCode)];
        if (transcripts) {
            std::cout << "== Session " << seed << "\n" << outcome.transcript;
        }
        if (!outcome.broken.empty()) {
            ++failed;
            std::cout << "FAILED session " << seed << " (" << plan.route << "; "
                      << Joined(plan.Describe()) << "):\n";
            for (const std::string& broken : outcome.broken) {
                std::cout << "  " << broken << "\n";
            }
            std::cout << "  replay: scripts/soak.sh 1 " << seed << " --transcript" << std::endl;
        }
    }
    std::cout << "Soak: " << count << " sessions from seed " << firstSeed << ", " << failed
              << " failed\n"
              << "  exits by route: " << Counts(routes) << "\n"
              << "  exit codes: " << Counts(exitCodes) << "\n"
              << "  machines and faults: " << Counts(faults) << "\n"
              << "  injected exceptions thrown: " << Counts(fired) << std::endl;
    return failed == 0 ? 0 : 1;
}

// Runs one soak session and checks what the design promises after it, whatever happened in it:
// what start-up changed is given back, the policy value follows its rules, no hook, thread or
// registry key is left, the program ended, and no other server saw the exam's headers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/SoakPlan.h"
#include "platform/sim/RegistryStore.h"

namespace zr::tools {

struct SoakOutcome {
    std::vector<std::string> broken;  // each promise the session broke, in words
    std::vector<std::string> faultsFired;
    int exitCode = 0;
    std::string transcript;  // the session's transcript, when asked for
};

SoakOutcome RunSoakSession(const SoakPlan& plan, bool keepTranscript = false);

// What the desktop looked like once the session had ended.
struct SoakEndState {
    std::optional<sim::RegistryValue> policy;
    std::optional<sim::RegistryValue> documentMode;
    std::vector<std::string> hiddenAfter;  // windows visible before and hidden after
    int hooks = 0;
    std::vector<DWORD> programThreads;  // alive, besides the one that ran the program
    bool timerArmed = false;            // a timer-queue timer of the program
    std::size_t openKeys = 0;
    std::vector<std::string> leakedHeaders;  // requests to another server with exam headers
};

struct Transcript;

// Adds to `outcome.broken` each promise the end state breaks, given the plan, the session's
// transcript (its journal) and the injected exceptions that fired (`outcome.faultsFired`).
void CheckSoakEnd(const SoakPlan& plan, const Transcript& transcript, const SoakEndState& end,
                  SoakOutcome& outcome);

}  // namespace zr::tools

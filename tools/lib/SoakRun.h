// Runs one soak session and checks what the design promises after it, whatever happened in it:
// what start-up changed is given back, the policy value follows its rules, no hook, thread or
// registry key is left, the program ended, and no other server saw the exam's headers.
#pragma once

#include <string>
#include <vector>

#include "lib/SoakPlan.h"

namespace zr::tools {

struct SoakOutcome {
    std::vector<std::string> broken;  // each promise the session broke, in words
    std::vector<std::string> faultsFired;
    int exitCode = 0;
    std::string transcript;  // the session's transcript, when asked for
};

SoakOutcome RunSoakSession(const SoakPlan& plan, bool keepTranscript = false);

}  // namespace zr::tools

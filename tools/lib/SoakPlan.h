// One randomised session of the soak: a machine, a candidate, exam pages and the faults injected
// into them, all drawn from one seed, so that a failure can be replayed from its seed alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/Scenario.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/RegistryStore.h"

namespace zr::tools {

// The exam's server: its pages get the exam's headers, no other server may.
inline constexpr std::string_view kExamOrigin = "https://exam.example/";
inline constexpr const char* kPolicyKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline constexpr const char* kPolicyValue = "HideFastUserSwitching";
inline constexpr const char* kDocumentModeKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
inline constexpr const char* kDocumentModeValue = "zeruru.exe";

// What goes wrong in the session, beside what the scenario's machine already makes hard.
struct SoakFaults {
    bool policyWriteRefused = false;              // the policy key refuses writes
    bool policyReadFails = false;                 // the policy value cannot be read
    bool hookRefused = false;                     // the keyboard hook cannot be installed
    std::optional<std::int64_t> hookRemovedAtMs;  // the system removes the hook then
    bool noTaskbar = false;
    bool unwritableLog = false;
    bool offline = false;  // the internet functions say the machine is not connected
    // Seam functions that throw once the program removes its keyboard hook: in the exit steps.
    std::set<std::string> throwingAtExit;
};

struct SoakPlan {
    std::uint64_t seed = 0;
    Scenario scenario;
    SoakFaults faults;
    std::string route;       // how the session is meant to end
    std::string upgradeUrl;  // the upgrade check's server at exit; empty: none
    // The policy value and the document mode's value before the session (none: absent).
    std::optional<sim::RegistryValue> policyBefore;
    std::optional<sim::RegistryValue> documentModeBefore;
    // The names of the faults and the machine's hard parts, for the summary.
    std::vector<std::string> Describe() const;
    // The plan for people: route, launch, faults, the pages and the candidate's steps.
    std::string Outline() const;
};

// The address of a server that accepts connections and drops them unanswered, for the pages to
// navigate to (0: none).
SoakPlan PlanSoakSession(std::uint64_t seed, int droppingPort);

// Applies what the scenario cannot say (refusals, throwing calls, the hook's removal) to the
// machine once it is built; the desktop's baton is held.
void InjectSoakFaults(const SoakPlan& plan, sim::Desktop& desktop);

}  // namespace zr::tools

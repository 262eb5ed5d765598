// The soak: a session is planned from its seed alone, so that a failure replays; the checks after
// a session tell a broken promise from what an injected fault makes impossible; and sessions of
// every route end with the promises kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "lib/SoakPlan.h"
#include "lib/SoakRun.h"
#include "lib/Transcript.h"

namespace zr::tools {
namespace {

constexpr const char* kPolicyTarget =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
    "HideFastUserSwitching";

bool Mentions(const SoakOutcome& outcome, const std::string& text) {
    return std::any_of(
        outcome.broken.begin(), outcome.broken.end(),
        [&text](const std::string& broken) { return broken.find(text) != std::string::npos; });
}

// A plan whose end state says the session put everything back: the values as before.
struct CleanEnd {
    SoakPlan plan = PlanSoakSession(7, 0);
    Transcript transcript;
    SoakEndState end;

    CleanEnd() {
        plan.faults = {};
        plan.policyBefore.reset();
        plan.documentModeBefore.reset();
    }

    // The session set the policy to 1, as start-up does.
    void PolicyHidden() {
        sim::JournalEntry entry;
        entry.timeMs = 1000;
        entry.call = "RegSetValueExA";
        entry.target = kPolicyTarget;
        entry.before = "(none)";
        entry.after = "REG_DWORD 0x00000001";
        transcript.journal.push_back(entry);
    }

    SoakOutcome Check(std::vector<std::string> fired = {}) const {
        SoakOutcome outcome;
        outcome.faultsFired = std::move(fired);
        CheckSoakEnd(plan, transcript, end, outcome);
        return outcome;
    }
};

TEST(SoakTest, ASessionIsPlannedFromItsSeedAlone) {
    EXPECT_EQ(PlanSoakSession(42, 4711).Outline(), PlanSoakSession(42, 4711).Outline());
    EXPECT_NE(PlanSoakSession(42, 4711).Outline(), PlanSoakSession(43, 4711).Outline());
}

TEST(SoakTest, ThePolicyValueFollowsItsRules) {
    {
        CleanEnd session;
        session.PolicyHidden();
        session.end.policy = sim::RegistryValue::Dword(0);
        EXPECT_TRUE(session.Check().broken.empty());
    }
    {
        // Set for the session and left at 1.
        CleanEnd session;
        session.PolicyHidden();
        session.end.policy = sim::RegistryValue::Dword(1);
        EXPECT_TRUE(Mentions(session.Check(), "not 0"));
        // ... which is all a restoration can do when its registry call throws.
        EXPECT_TRUE(session.Check({"RegSetValueExA"}).broken.empty());
    }
    {
        // The machine owner's value is never touched.
        CleanEnd session;
        session.plan.policyBefore = sim::RegistryValue::String("1");
        session.end.policy = sim::RegistryValue::Dword(0);
        EXPECT_TRUE(Mentions(session.Check(), "machine owner's"));
    }
    {
        // Never set, yet changed.
        CleanEnd session;
        session.end.policy = sim::RegistryValue::Dword(0);
        EXPECT_TRUE(Mentions(session.Check(), "never set"));
    }
}

TEST(SoakTest, WhatTheSessionLeftBehindIsReported) {
    CleanEnd session;
    EXPECT_TRUE(session.Check().broken.empty());
    session.end.hiddenAfter = {"SoakApp0 \"Soak window 0\""};
    session.end.hooks = 1;
    session.end.programThreads = {77};
    session.end.timerArmed = true;
    session.end.openKeys = 2;
    session.end.leakedHeaders = {"https://other.example/page"};
    session.end.documentMode = sim::RegistryValue::Dword(11001);
    const SoakOutcome outcome = session.Check();
    EXPECT_EQ(outcome.broken.size(), 7u) << ::testing::PrintToString(outcome.broken);
    EXPECT_TRUE(Mentions(outcome, "hidden after it: SoakApp0"));
    EXPECT_TRUE(Mentions(outcome, "headers went to another server"));
    // A window cannot come back when placing it throws.
    EXPECT_FALSE(Mentions(session.Check({"SetWindowPlacement"}), "hidden after it"));
}

TEST(SoakTest, SessionsOfEveryRouteKeepThePromises) {
    std::set<std::string> routes;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const SoakPlan plan = PlanSoakSession(seed, 0);
        routes.insert(plan.route);
        const SoakOutcome outcome = RunSoakSession(plan);
        EXPECT_TRUE(outcome.broken.empty())
            << "seed " << seed << ": " << ::testing::PrintToString(outcome.broken);
    }
    EXPECT_GE(routes.size(), 5u);
}

}  // namespace
}  // namespace zr::tools

// What a scenario expects: checks read from the file, judged against the run, and known gaps that
// fail while the gap is open and fail the run once it closes.
#include <gtest/gtest.h>

#include <string>

#include "lib/Scenario.h"
#include "lib/ScenarioRunner.h"
#include "tools/ScenarioFiles.h"

namespace zr::tools {
namespace {

// The "about" link with the checks given: a short run that writes a log and shows one box.
Scenario AboutWith(const std::string& checks) {
    return ParseScenario(R"({"launch": "arsb:about",
      "user": {"boxes": [{"text": "Ardentis Zeruru Browser version", "key": "RETURN"}]},
      "expect": )" + checks +
                         "}");
}

std::size_t CountFailures(const Transcript& transcript, const std::string& part) {
    std::size_t count = 0;
    for (const sim::Failure& failure : transcript.failures) {
        count += failure.text.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(ScenarioChecks, EachKindIsJudgedAgainstTheRun) {
    const Transcript transcript = RunScenario(AboutWith(R"([
      {"that": "the version is logged", "log": "IE version"},
      {"that": "nothing is said about a remote session", "noLog": "remote session"},
      {"that": "the policy is never written", "never": {"target": "HideFastUserSwitching"}},
      {"that": "no cover window", "window": {"class": "PresenterClass", "exists": false}},
      {"that": "the policy value stays absent",
       "registry": {"key": "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                    "name": "HideFastUserSwitching", "absent": true}},
      {"that": "a box the run never shows", "log": "no such line at all"}
    ])"));
    ASSERT_EQ(transcript.checks.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(transcript.checks[i].verdict, CheckResult::Verdict::Passed)
            << transcript.checks[i].that << ": " << transcript.checks[i].detail;
    }
    EXPECT_EQ(transcript.checks[5].verdict, CheckResult::Verdict::Failed);
    EXPECT_EQ(CountFailures(transcript, "check failed: a box the run never shows"), 1u);
}

TEST(ScenarioChecks, AKnownGapIsListedWhileItFailsAndFailsTheRunOnceItPasses) {
    const Transcript transcript = RunScenario(AboutWith(R"([
      {"that": "a session starts", "log": "Navigating to", "knownGap": "an about link starts none"},
      {"that": "the version is logged", "log": "IE version", "knownGap": "closed long ago"}
    ])"));
    ASSERT_EQ(transcript.checks.size(), 2u);
    EXPECT_EQ(transcript.checks[0].verdict, CheckResult::Verdict::KnownGap);
    EXPECT_EQ(CountFailures(transcript, "a session starts"), 0u);
    EXPECT_EQ(transcript.checks[1].verdict, CheckResult::Verdict::GapClosed);
    EXPECT_EQ(CountFailures(transcript, "remove its known-gap mark: the version is logged"), 1u);
    EXPECT_NE(FormatTranscript(transcript).find("== Checks"), std::string::npos);
}

TEST(ScenarioChecks, AMalformedCheckIsRefusedWithItsPlace) {
    auto errorOf = [](const std::string& checks) {
        try {
            AboutWith(checks);
        } catch (const ScenarioError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(errorOf(R"([{"log": "x"}])").find("expect[0]"), std::string::npos);
    EXPECT_NE(errorOf(R"([{"that": "t", "log": "x", "never": {}}])").find("one of"),
              std::string::npos);
    EXPECT_NE(errorOf(R"([{"that": "t", "window": {"class": "C"}}])").find("exists, visible"),
              std::string::npos);
    EXPECT_NE(errorOf(R"([{"that": "t", "registry": {"key": "K", "name": "N"}}])").find("dword"),
              std::string::npos);
}

// The scenarios of the machine's harsher facts: each runs to its end, its plain checks pass and
// its known gaps are still open (the German keyboard's AltGr has none).
TEST(ScenarioChecks, TheHarsherMachinesShowTheirGaps) {
    struct Case {
        const char* file;
        bool gap;
    };
    for (const auto& [file, hasGap] :
         {Case{"busy-page.json", false}, Case{"hook-removed.json", false},
          Case{"standard-user.json", true}, Case{"secure-attention.json", false},
          Case{"overlay-window.json", false}, Case{"altgr-typing.json", false},
          Case{"altgr-letters.json", false}, Case{"backspace-on-page.json", false},
          Case{"hung-application.json", false}}) {
        const Transcript transcript = RunScenario(ParseScenario(ScenarioFile(file)));
        EXPECT_EQ(transcript.exitCode, 0) << file;
        for (const sim::Failure& failure : transcript.failures) {
            ADD_FAILURE() << file << ": " << failure.text;
        }
        bool gap = false;
        for (const CheckResult& check : transcript.checks) {
            gap = gap || check.verdict == CheckResult::Verdict::KnownGap;
        }
        EXPECT_EQ(gap, hasGap) << file;
    }
}

// The scenarios of what the lockdown keeps out during a session: each runs to its end and every
// check passes, none of them marked as a gap.
TEST(ScenarioChecks, TheSessionsLockdownScenariosPassWhole) {
    for (const char* file :
         {"foreign-windows.json", "three-monitors.json", "blacklisted-during-session.json",
          "task-manager-behind.json", "cover-window-close.json", "smart-card-exemption.json",
          "policy-of-another-type.json"}) {
        const Transcript transcript = RunScenario(ParseScenario(ScenarioFile(file)));
        EXPECT_EQ(transcript.exitCode, 0) << file;
        for (const sim::Failure& failure : transcript.failures) {
            ADD_FAILURE() << file << ": " << failure.text;
        }
        for (const CheckResult& check : transcript.checks) {
            EXPECT_EQ(check.verdict, CheckResult::Verdict::Passed) << file << ": " << check.that;
        }
    }
}

}  // namespace
}  // namespace zr::tools

// What a scenario expects of the run, checked against its transcript: a change that happens (or
// never does) in a span of time, a window's state at a moment, a log line, a registry value.
// A check marked as a known gap states what the system should do but does not yet; while it
// fails it is listed as a gap, and once it passes the run fails ("succeeds, remove the mark"),
// so that a closed gap cannot go unnoticed.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/ScriptedUser.h"

namespace zr::sim {
class Desktop;
}

namespace zr::tools {

struct Transcript;

struct ScenarioCheck {
    enum class Kind { Journal, Window, Log, Registry };
    Kind kind = Kind::Journal;
    std::string that;                     // what the check says, in words
    std::optional<std::string> knownGap;  // why the system does not do it yet

    // Journal: an entry whose fields contain these texts (empty: any), timed within the span;
    // `happens` false: no such entry. Log: a line containing `text`.
    bool happens = true;
    std::string call, target, before, after;
    std::int64_t fromMs = 0;
    std::int64_t toMs = std::numeric_limits<std::int64_t>::max();
    std::string text;

    // Window and registry checks look at `atMs` (at the end of the run when none).
    std::optional<std::int64_t> atMs;

    // Window: the top-level window found (class and/or title) is there, visible and/or in
    // front as asked.
    sim::WindowFinder window;
    std::optional<bool> exists, visible, foreground;

    // Registry: the value is this DWORD, or absent.
    HKEY root = nullptr;
    std::string key, name;
    std::optional<DWORD> dword;
};

struct CheckResult {
    enum class Verdict { Passed, Failed, KnownGap, GapClosed };
    std::string that;
    Verdict verdict = Verdict::Passed;
    std::string detail;  // what was seen, when it failed
    std::optional<std::string> knownGap;
};

// Looks at the desktop at the moments the checks name (scheduled as the scripted user's
// observations, so they change nothing); call before the run.
class CheckProbes {
public:
    void Schedule(const std::vector<ScenarioCheck>& checks, sim::Desktop& desktop);
    // What each check's probe saw, in the order of the checks ("" for checks without one).
    const std::vector<std::string>& Seen() const { return m_seen; }
    // Looks for the checks that look at the end of the run.
    void ReadAtEnd(const std::vector<ScenarioCheck>& checks, sim::Desktop& desktop);

private:
    void Look(std::size_t index, const ScenarioCheck& check, sim::Desktop& desktop);

    std::vector<std::string> m_seen;
};

// The verdict on each check; a failed check and a closed gap are added to the failures.
std::vector<CheckResult> EvaluateChecks(const std::vector<ScenarioCheck>& checks,
                                        const CheckProbes& probes, Transcript& transcript);

}  // namespace zr::tools

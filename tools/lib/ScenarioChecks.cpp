/*
 * Checks a scenario's expectations in two phases. CheckProbes first captures window and registry
 * state as text, one string per check by index. Schedule registers a scripted-user callback for
 * each check that names atMs, and ReadAtEnd captures the rest while it holds the desktop's baton.
 * EvaluateChecks then judges each check against that text or against the transcript's journal and
 * log lines, and turns known gaps into KnownGap or GapClosed. Failures and closed gaps go into the
 * transcript's failures, stamped with the last journal time. The checks and the desktop must
 * outlive the run, because the scheduled callbacks capture both by reference.
 */
#include "lib/ScenarioChecks.h"

#include "lib/Transcript.h"
#include "platform/sim/Activation.h"
#include "platform/sim/Baton.h"
#include "platform/sim/CaseFolding.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/RegistryStore.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowTree.h"

namespace zr::tools {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    // An empty part matches any text, which is how an empty field in a check means "any".
    return part.empty() || text.find(part) != std::string::npos;
}

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

// "exists yes, visible no, foreground no" for the window the check names, now.
std::string LookAtWindow(const ScenarioCheck& check, sim::Desktop& desktop) {
    sim::WindowTree& tree = desktop.tree();
    // The first top-level window that matches decides the result. With no class and no title
    // given, that is simply the first top-level window.
    for (const HWND hwnd : tree.TopLevelWindows()) {
        const sim::Window* window = tree.Find(hwnd);
        const bool classMatches =
            check.window.className.empty() ||
            (window->windowClass &&
             sim::EqualsIgnoringCase(window->windowClass->name, check.window.className));
        // The class is compared ignoring case, but the title must match exactly.
        if (!classMatches || (!check.window.title.empty() && window->text != check.window.title)) {
            continue;
        }
        return "exists yes, visible " + YesNo(tree.IsVisible(hwnd)) + ", foreground " +
               YesNo(desktop.activation().Foreground() == hwnd);
    }
    return "exists no, visible no, foreground no";
}

std::string ReadRegistry(const ScenarioCheck& check, sim::Desktop& desktop) {
    const std::optional<sim::RegistryValue> value =
        desktop.machine().registry().Value(check.root, check.key, check.name);
    return value ? sim::DescribeRegistryValue(*value) : "absent";
}

std::string WantedWindow(const ScenarioCheck& check) {
    std::string wanted;
    // Adds only the aspects the check asks about: exists yes and foreground no give "exists yes,
    // foreground no".
    auto add = [&wanted](const char* name, const std::optional<bool>& value) {
        if (value) {
            wanted += std::string(wanted.empty() ? "" : ", ") + name + " " + YesNo(*value);
        }
    };
    add("exists", check.exists);
    add("visible", check.visible);
    add("foreground", check.foreground);
    return wanted;
}

bool WindowMatches(const ScenarioCheck& check, const std::string& seen) {
    // Matches text against LookAtWindow's string. An aspect the check does not ask about always
    // holds. If no probe ran, the seen text is empty, so any asked aspect fails.
    auto holds = [&seen](const char* name, const std::optional<bool>& value) {
        return !value || seen.find(std::string(name) + " " + YesNo(*value)) != std::string::npos;
    };
    return holds("exists", check.exists) && holds("visible", check.visible) &&
           holds("foreground", check.foreground);
}

std::string WantedRegistry(const ScenarioCheck& check) {
    return check.dword ? sim::DescribeRegistryValue(sim::RegistryValue::Dword(*check.dword))
                       : "absent";
}

// Whether the check holds, and what was seen when it does not.
std::pair<bool, std::string> Holds(const ScenarioCheck& check, const std::string& seen,
                                   const Transcript& transcript) {
    switch (check.kind) {
        case ScenarioCheck::Kind::Journal: {
            // The first journal entry that matches decides. When happens is false, that entry
            // makes the check fail and becomes its detail.
            for (const sim::JournalEntry& entry : transcript.journal) {
                if (entry.timeMs >= check.fromMs && entry.timeMs <= check.toMs &&
                    Contains(entry.call, check.call) && Contains(entry.target, check.target) &&
                    Contains(entry.before, check.before) && Contains(entry.after, check.after)) {
                    return {check.happens, sim::FormatJournalEntry(entry)};
                }
            }
            return {!check.happens, "no such change"};
        }
        case ScenarioCheck::Kind::Log: {
            for (const std::string& line : transcript.logLines) {
                if (Contains(line, check.text)) {
                    return {check.happens, line};
                }
            }
            return {!check.happens, "no such line"};
        }
        case ScenarioCheck::Kind::Window:
            // An empty seen text means the probe never ran, and it is reported as "never looked".
            return {WindowMatches(check, seen), seen.empty() ? "never looked" : seen};
        case ScenarioCheck::Kind::Registry:
            // Compares the two registry descriptions as text, so a DWORD check and "absent" are
            // judged the same way.
            return {seen == WantedRegistry(check), seen.empty() ? "never looked" : seen};
    }
    return {false, ""};
}

}  // namespace

void CheckProbes::Schedule(const std::vector<ScenarioCheck>& checks, sim::Desktop& desktop) {
    // Sizing and blanking m_seen here keeps Seen()[i] valid for every check, including checks that
    // are never probed.
    m_seen.assign(checks.size(), "");
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (checks[i].atMs) {
            // The callback captures this, checks and desktop by reference; all three must still
            // exist when the scripted user reaches atMs.
            desktop.user().At(*checks[i].atMs,
                              [this, i, &checks, &desktop] { Look(i, checks[i], desktop); });
        }
    }
}

void CheckProbes::ReadAtEnd(const std::vector<ScenarioCheck>& checks, sim::Desktop& desktop) {
    // The guard over the desktop's baton is held while all the end-of-run probes read the desktop.
    const sim::BatonGuard guard(desktop.baton());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!checks[i].atMs) {
            Look(i, checks[i], desktop);
        }
    }
}

void CheckProbes::Look(std::size_t index, const ScenarioCheck& check, sim::Desktop& desktop) {
    if (check.kind == ScenarioCheck::Kind::Window) {
        m_seen[index] = LookAtWindow(check, desktop);
    } else if (check.kind == ScenarioCheck::Kind::Registry) {
        m_seen[index] = ReadRegistry(check, desktop);
    }
}

std::vector<CheckResult> EvaluateChecks(const std::vector<ScenarioCheck>& checks,
                                        const CheckProbes& probes, Transcript& transcript) {
    std::vector<CheckResult> results;
    // Failures are stamped with the last journal entry's time, or 0 when the journal is empty.
    const std::int64_t end = transcript.journal.empty() ? 0 : transcript.journal.back().timeMs;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const ScenarioCheck& check = checks[i];
        const auto [holds, seen] = Holds(check, probes.Seen()[i], transcript);
        // A known-gap check that holds becomes GapClosed, which is reported as a failure so the
        // mark gets removed.
        CheckResult result{check.that, CheckResult::Verdict::Passed, "", check.knownGap};
        if (check.knownGap) {
            result.verdict =
                holds ? CheckResult::Verdict::GapClosed : CheckResult::Verdict::KnownGap;
        } else if (!holds) {
            result.verdict = CheckResult::Verdict::Failed;
        }
        if (!holds) {
            const std::string wanted =
                check.kind == ScenarioCheck::Kind::Window     ? WantedWindow(check)
                : check.kind == ScenarioCheck::Kind::Registry ? WantedRegistry(check)
                                                              : "";
            // For a window check the detail reads, for example, "wanted exists yes, visible yes,
            // saw exists no, visible no, foreground no". Journal and log checks show only what was
            // seen.
            result.detail = wanted.empty() ? seen : "wanted " + wanted + ", saw " + seen;
        }
        if (result.verdict == CheckResult::Verdict::Failed) {
            transcript.failures.push_back(
                {end, "check failed: " + check.that + " (" + result.detail + ")"});
        } else if (result.verdict == CheckResult::Verdict::GapClosed) {
            transcript.failures.push_back(
                {end, "check succeeds, remove its known-gap mark: " + check.that});
        }
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace zr::tools

/*
 * Runs a scenario on the simulated desktop with the plan's faults injected, then judges the
 * desktop's end state against the promises the design makes. RunSoakSession records each visible
 * top-level window before the program starts. It captures the end state through ReadSoakEndState
 * at the look labelled "the end". It collects the injected faults that fired from the failure
 * texts. CheckRun and CheckSoakEnd then add one sentence to outcome.broken per broken promise.
 * Several checks excuse a difference only when a fault fired in a matching registry or window
 * call, so faultsFired must be filled before they run.
 */
#include "lib/SoakRun.h"

#include <algorithm>
#include <optional>

#include "engine/sim/SimEngine.h"
#include "lib/RequestVerifier.h"
#include "lib/ScenarioRunner.h"
#include "lib/Transcript.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/Threads.h"
#include "platform/sim/TimerQueue.h"
#include "platform/sim/Window.h"
#include "platform/sim/WindowTree.h"

namespace zr::tools {
namespace {

// A failure whose text starts with this prefix names the call whose injected exception fired;
// RunSoakSession strips the prefix, so "injected fault: RegSetValueExA" is kept as
// "RegSetValueExA".
constexpr std::string_view kInjectedFault = "injected fault: ";

// A top-level window that was visible before the program ran, with the description used in the
// message if it is hidden at the end.
struct VisibleWindow {
    HWND hwnd;
    std::string description;
};

// A missing value is written as "absent" in the messages, so a value that appeared or vanished
// reads clearly.
std::string Describe(const std::optional<sim::RegistryValue>& value) {
    return value ? sim::DescribeRegistryValue(*value) : std::string("absent");
}

// False for a missing value and for a value of another type or number, so an absent policy is
// never taken as DWORD 0.
bool IsDword(const std::optional<sim::RegistryValue>& value, DWORD expected) {
    return value && *value == sim::RegistryValue::Dword(expected);
}

// A window from `before` is judged only if it still exists and is not hung, so a destroyed window
// is never reported. Requests to kExamOrigin are skipped; each other request's headers are copied
// into a HeaderBlock for CarriesExamOnlyHeader, and each leaking request adds its URL once.
SoakEndState ReadSoakEndState(const std::vector<VisibleWindow>& before, const ScreenLook& look) {
    sim::Desktop& desktop = look.desktop;
    SoakEndState end;
    sim::RegistryStore& registry = desktop.machine().registry();
    end.policy = registry.Value(HKEY_LOCAL_MACHINE, kPolicyKey, kPolicyValue);
    end.documentMode = registry.Value(HKEY_CURRENT_USER, kDocumentModeKey, kDocumentModeValue);
    for (const VisibleWindow& window : before) {
        // A window whose program does not answer gets its place back once it answers again.
        const sim::Window* found = desktop.tree().Find(window.hwnd);
        if (found != nullptr && !found->hung && !desktop.tree().IsVisible(window.hwnd)) {
            end.hiddenAfter.push_back(window.description);
        }
    }
    // Only low-level keyboard hooks are counted; hooks of other types do not show up here.
    end.hooks = desktop.hooks().InstalledCount(WH_KEYBOARD_LL);
    const DWORD current = desktop.threads().Current().id;
    // The current thread is left out because it is the one reading this state.
    for (const sim::SimThread* thread : desktop.threads().All()) {
        // The timer queue's thread is the system's, as a thread pool's is on Windows.
        if (thread->alive && thread->kind == sim::SimThread::Kind::Program &&
            thread->id != current) {
            end.programThreads.push_back(thread->id);
        }
    }
    // Any pending due time counts as armed.
    end.timerArmed = desktop.timerQueue().NextDue().has_value();
    end.openKeys = registry.OpenKeyCount();
    for (const engine::sim::HttpRequest& request : look.simEngine.siteMap().requests()) {
        if (request.url.starts_with(kExamOrigin)) {
            continue;
        }
        HeaderBlock block;
        for (const engine::sim::HttpHeader& header : request.headers) {
            block.headers.emplace(header.name, header.value);
        }
        if (CarriesExamOnlyHeader(block)) {
            end.leakedHeaders.push_back(request.url);
        }
    }
    return end;
}

// The journal set the policy value to 1 during the session.
bool PolicyWasHidden(const Transcript& transcript) {
    // Matches both the target's ending and the exact formatted value, so a delete or a write of
    // any other value or type does not count as setting it to 1.
    return std::any_of(
        transcript.journal.begin(), transcript.journal.end(), [](const sim::JournalEntry& entry) {
            return entry.call == "RegSetValueExA" && entry.target.ends_with(kPolicyValue) &&
                   entry.after == "REG_DWORD 0x00000001";
        });
}

// Any journal entry on the policy value counts, whatever the call or the value written.
bool PolicyWritten(const Transcript& transcript) {
    return std::any_of(
        transcript.journal.begin(), transcript.journal.end(),
        [](const sim::JournalEntry& entry) { return entry.target.ends_with(kPolicyValue); });
}

bool Fired(const SoakOutcome& outcome, std::string_view call) {
    return std::find(outcome.faultsFired.begin(), outcome.faultsFired.end(), call) !=
           outcome.faultsFired.end();
}

// Used to excuse an end state that a failing call leaves behind: if an injected exception fired in
// any listed call, the matching check is skipped or relaxed.
bool AnyFired(const SoakOutcome& outcome, std::initializer_list<std::string_view> calls) {
    return std::any_of(calls.begin(), calls.end(),
                       [&outcome](std::string_view call) { return Fired(outcome, call); });
}

// The policy's rules: a value the machine's owner set (non-zero, not a number, unreadable) is
// never touched; one the session set to 1 is 0 after it; otherwise it is as it was.
void CheckPolicy(const SoakPlan& plan, const Transcript& transcript, const SoakEndState& end,
                 SoakOutcome& outcome) {
    const std::optional<sim::RegistryValue>& before = plan.policyBefore;
    // The value is the owner's when the plan makes its read fail or when it existed as anything
    // but DWORD 0; for example DWORD 2 or a string value counts, while absent or DWORD 0 does not.
    const bool ownersValue = plan.faults.policyReadFails || (before && !IsDword(before, 0));
    if (ownersValue) {
        // For the owner's value, a journal write alone is a break, even if the value ends as it
        // began.
        if (PolicyWritten(transcript) || end.policy != before) {
            outcome.broken.push_back("the policy value " + Describe(before) +
                                     " was the machine owner's and is " + Describe(end.policy) +
                                     " after the session");
        }
        return;
    }
    if (!PolicyWasHidden(transcript)) {
        // Without a session write of 1, the value must end exactly as before, and an absent value
        // must stay absent.
        if (end.policy != before) {
            outcome.broken.push_back("the policy value was never set, yet went from " +
                                     Describe(before) + " to " + Describe(end.policy));
        }
        return;
    }
    // A restoration whose registry call throws cannot write: the value stays at 1.
    if (IsDword(end.policy, 0) ||
        (IsDword(end.policy, 1) && AnyFired(outcome, {"RegOpenKeyExA", "RegSetValueExA"}))) {
        return;
    }
    outcome.broken.push_back("the policy value set to 1 for the session is " +
                             Describe(end.policy) + " after it, not 0");
}

void CheckRun(const Transcript& transcript, SoakOutcome& outcome) {
    // Only the scheduler's three reasons for stopping a program that does not end are reported;
    // other failures of a stopped run add nothing here.
    if (transcript.stopped) {
        for (const sim::Failure& failure : transcript.failures) {
            if (failure.text == sim::Scheduler::kTimeLimit ||
                failure.text == sim::Scheduler::kWaitsForInput ||
                failure.text == sim::Scheduler::kThreadsWaitForEachOther) {
                outcome.broken.push_back("the program did not end: " + failure.text + " at " +
                                         std::to_string(failure.timeMs) + " ms");
            }
        }
    }
    // Exit codes 0 and 1 are both accepted; any other, such as 2 or -1, is reported.
    if (transcript.exitCode != 0 && transcript.exitCode != 1) {
        outcome.broken.push_back("exit code " + std::to_string(transcript.exitCode));
    }
}

}  // namespace

void CheckSoakEnd(const SoakPlan& plan, const Transcript& transcript, const SoakEndState& end,
                  SoakOutcome& outcome) {
    CheckPolicy(plan, transcript, end, outcome);
    // A document-mode difference is excused by a fault in any of the three registry calls that
    // could restore it.
    if (end.documentMode != plan.documentModeBefore &&
        !AnyFired(outcome, {"RegOpenKeyExA", "RegSetValueExA", "RegDeleteValueA"})) {
        outcome.broken.push_back("the document mode's value was " +
                                 Describe(plan.documentModeBefore) + " and is " +
                                 Describe(end.documentMode) + " after the session");
    }
    // One fault in SetWindowPlacement excuses every hidden window, not just the one it touched.
    if (!Fired(outcome, "SetWindowPlacement")) {
        for (const std::string& window : end.hiddenAfter) {
            outcome.broken.push_back("visible before the session, hidden after it: " + window);
        }
    }
    // Hooks, threads and armed timers are reported whatever faults fired.
    if (end.hooks != 0) {
        outcome.broken.push_back(std::to_string(end.hooks) + " keyboard hook(s) left installed");
    }
    for (const DWORD thread : end.programThreads) {
        outcome.broken.push_back("the program's thread " + std::to_string(thread) +
                                 " still runs after the session");
    }
    if (end.timerArmed) {
        outcome.broken.push_back("a timer-queue timer is still armed after the session");
    }
    // A registry call that throws leaves the key it was given open, as any handle held at a throw.
    if (end.openKeys != 0 && !AnyFired(outcome, {"RegSetValueExA", "RegDeleteValueA"})) {
        outcome.broken.push_back(std::to_string(end.openKeys) + " registry key(s) left open");
    }
    for (const std::string& url : end.leakedHeaders) {
        outcome.broken.push_back("the exam's headers went to another server: " + url);
    }
}

// Both lambdas capture `before` and `end` by reference, so these locals must outlive RunScenario.
// If no look is labelled "the end", `end` stays empty and one message replaces all end checks. If
// that label occurs more than once, the last look wins.
SoakOutcome RunSoakSession(const SoakPlan& plan, bool keepTranscript) {
    SoakOutcome outcome;
    std::vector<VisibleWindow> before;
    std::optional<SoakEndState> end;
    RunOptions options;
    options.prepareMachine = [&plan, &before](sim::Desktop& desktop) {
        // Faults are injected before the visible windows are recorded.
        InjectSoakFaults(plan, desktop);
        for (const HWND hwnd : desktop.tree().TopLevelWindows()) {
            if (desktop.tree().IsVisible(hwnd)) {
                before.push_back({hwnd, desktop.tree().Describe(hwnd)});
            }
        }
    };
    options.onLook = [&before, &end](const ScreenLook& look) {
        if (look.label == "the end") {
            end = ReadSoakEndState(before, look);
        }
    };
    const Transcript transcript = RunScenario(plan.scenario, EngineKind::Sim, options);
    outcome.exitCode = transcript.exitCode;
    for (const sim::Failure& failure : transcript.failures) {
        // Failures are taken in order, so a fault that fires twice appears twice.
        if (failure.text.starts_with(kInjectedFault)) {
            outcome.faultsFired.push_back(failure.text.substr(kInjectedFault.size()));
        }
    }
    // CheckRun runs even without an end state, so a program that did not end is still reported.
    CheckRun(transcript, outcome);
    if (end) {
        CheckSoakEnd(plan, transcript, *end, outcome);
    } else {
        outcome.broken.push_back("the run ended without a last look at the desktop");
    }
    // The transcript text is formatted only on request.
    if (keepTranscript) {
        outcome.transcript = FormatTranscript(transcript);
    }
    return outcome;
}

}  // namespace zr::tools

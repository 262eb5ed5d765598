/*
 * Turns a run's record into readable text and into JSON. CollectTranscript fills the log lines,
 * boxes, journal, failures and exit code from the desktop and leaves the other fields at their
 * defaults. FormatTranscript writes sections headed "== ": Log, Boxes, Journal, Server and
 * Failures always, Windows and Checks only when they have entries, then the exit code.
 * TranscriptToJson holds the same content as keyed arrays and uses the same answer and verdict
 * names as the text.
 */
#include "lib/Transcript.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "common/DiagnosticLog.h"

namespace zr::tools {
namespace {

// "[   1.500s]" like the journal's stamps.
std::string Stamp(std::int64_t timeMs) {
    // 1500 ms gives "[   1.500s]": the seconds are padded to four places and the milliseconds to
    // three.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%4lld.%03llds]", static_cast<long long>(timeMs / 1000),
                  static_cast<long long>(timeMs % 1000));
    return stamp;
}

// A box's text on one line, its line breaks shown as "\n".
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair becomes one "\n" because its CR is skipped; a lone CR or LF each becomes
        // "\n", so "a\r\nb" and "a\rb" both read a\nb.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (text[i] == '\n' || text[i] == '\r') {
            line += "\\n";
        } else {
            line += text[i];
        }
    }
    return line;
}

// Names the seven standard box answers; any other value is written as its number.
std::string AnswerName(INT_PTR answer) {
    switch (answer) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return std::to_string(answer);
    }
}

// GapClosed tells the reader to remove the known-gap mark; the empty name is reached only for a
// value outside the enum.
const char* VerdictName(CheckResult::Verdict verdict) {
    switch (verdict) {
        case CheckResult::Verdict::Passed:
            return "ok";
        case CheckResult::Verdict::Failed:
            return "FAILED";
        case CheckResult::Verdict::KnownGap:
            return "known gap";
        case CheckResult::Verdict::GapClosed:
            return "SUCCEEDS (remove the known-gap mark)";
    }
    return "";
}

}  // namespace

Transcript CollectTranscript(sim::Desktop& desktop, const std::string& logText, int exitCode) {
    Transcript transcript;
    // The log arrives as text from the caller and is split into lines here.
    transcript.logLines = DiagnosticLog::SplitLines(logText);
    transcript.boxes = desktop.user().Boxes();
    transcript.journal = desktop.journal().Entries();
    transcript.failures = desktop.Failures();
    transcript.exitCode = exitCode;
    return transcript;
}

std::string FormatTranscript(const Transcript& transcript) {
    std::ostringstream out;
    out << "== Log\n";
    for (const std::string& line : transcript.logLines) {
        out << line << "\n";
    }
    out << "== Boxes\n";
    for (const sim::ShownBox& box : transcript.boxes) {
        // Dialogs and message boxes share the Boxes section and differ only in this word; a box
        // nobody expected is marked "(unexpected)".
        out << Stamp(box.timeMs) << (box.dialog ? " dialog \"" : " box \"") << box.caption
            << "\": " << OneLine(box.text) << " -> " << AnswerName(box.answer)
            << (box.expected ? "" : " (unexpected)") << "\n";
    }
    out << "== Journal\n";
    for (const sim::JournalEntry& entry : transcript.journal) {
        out << sim::FormatJournalEntry(entry) << "\n";
    }
    out << "== Server\n";
    for (const std::string& request : transcript.serverRequests) {
        out << request << "\n";
    }
    if (!transcript.windows.empty()) {
        out << "== Windows\n";
        for (const WindowObservation& observation : transcript.windows) {
            out << Stamp(observation.timeMs) << " " << observation.label << "\n";
            for (const std::string& line : observation.lines) {
                out << "  " << line << "\n";
            }
        }
    }
    if (!transcript.checks.empty()) {
        out << "== Checks\n";
        for (const CheckResult& check : transcript.checks) {
            out << VerdictName(check.verdict) << ": " << check.that;
            if (!check.detail.empty()) {
                out << " (" << check.detail << ")";
            }
            if (check.knownGap) {
                // The known-gap reason goes on its own indented line under the check.
                out << "\n  known gap: " << *check.knownGap;
            }
            out << "\n";
        }
    }
    out << "== Failures\n";
    for (const sim::Failure& failure : transcript.failures) {
        out << Stamp(failure.timeMs) << " " << failure.text << "\n";
    }
    out << "== Exit code " << transcript.exitCode << "\n";
    return out.str();
}

// Unlike the text form, the JSON keeps a box's text with its line breaks and adds the box's style.
nlohmann::json TranscriptToJson(const Transcript& transcript) {
    nlohmann::json boxes = nlohmann::json::array();
    for (const sim::ShownBox& box : transcript.boxes) {
        boxes.push_back({{"timeMs", box.timeMs},
                         {"caption", box.caption},
                         {"text", box.text},
                         {"style", box.style},
                         {"dialog", box.dialog},
                         {"expected", box.expected},
                         {"answer", AnswerName(box.answer)}});
    }
    nlohmann::json journal = nlohmann::json::array();
    for (const sim::JournalEntry& entry : transcript.journal) {
        journal.push_back({{"timeMs", entry.timeMs},
                           {"call", entry.call},
                           {"target", entry.target},
                           {"before", entry.before},
                           {"after", entry.after},
                           {"targetName", entry.targetName},
                           {"beforeName", entry.beforeName},
                           {"afterName", entry.afterName}});
    }
    nlohmann::json failures = nlohmann::json::array();
    for (const sim::Failure& failure : transcript.failures) {
        failures.push_back({{"timeMs", failure.timeMs}, {"text", failure.text}});
    }
    nlohmann::json windows = nlohmann::json::array();
    for (const WindowObservation& observation : transcript.windows) {
        nlohmann::json shown = nlohmann::json::array();
        for (const ObservedWindow& window : observation.windows) {
            shown.push_back({{"name", window.name}, {"class", window.className}});
        }
        windows.push_back({{"timeMs", observation.timeMs},
                           {"label", observation.label},
                           {"lines", observation.lines},
                           {"windows", shown}});
    }
    nlohmann::json checks = nlohmann::json::array();
    for (const CheckResult& check : transcript.checks) {
        checks.push_back({{"that", check.that},
                          {"verdict", VerdictName(check.verdict)},
                          {"detail", check.detail},
                          {"knownGap", check.knownGap.value_or("")}});
    }
    // nlohmann::json keeps object keys sorted, so the order written here is not the order in the
    // output.
    return {{"log", transcript.logLines},
            {"checks", checks},
            {"boxes", boxes},
            {"journal", journal},
            {"windows", windows},
            {"server", transcript.serverRequests},
            {"failures", failures},
            {"exitCode", transcript.exitCode}};
}

}  // namespace zr::tools

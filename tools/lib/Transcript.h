// What a run on the simulated desktop leaves behind: the diagnostic log's lines, every message
// box and dialog with its answer, the journal of changes to the machine, the failures the
// desktop recorded, and the exit code.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "lib/ScenarioChecks.h"
#include "lib/Story.h"
#include "lib/WindowObservation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ScriptedUser.h"

namespace zr::tools {

struct Transcript {
    std::vector<std::string> logLines;
    std::vector<sim::ShownBox> boxes;
    std::vector<sim::JournalEntry> journal;
    std::vector<sim::Failure> failures;
    // The assessment server's requests with the verifier's verdict: "GET /start.htm: OK" or
    // "POST /upload.htm: REFUSED <reason>", and each uploaded file ("[file: a.bin, 28 bytes]");
    // empty without a server.
    std::vector<std::string> serverRequests;
    // What the program's windows showed when the scenario looked.
    std::vector<WindowObservation> windows;
    // What the candidate did, step by step, when the run was asked to keep it.
    std::vector<CandidateStep> candidate;
    // The scenario's checks with their verdicts.
    std::vector<CheckResult> checks;
    int exitCode = 0;
    // The desktop's clock when the browser started, in milliseconds since 1970 (UTC), so that
    // the log's stamps can be placed on the run's timeline.
    std::int64_t startUnixMs = 0;
    // The simulation stopped the program where it stood (its time limit, or a wait that could
    // never end), as a process is ended from outside: its objects were never released.
    bool stopped = false;
};

// Reads what the desktop recorded; `logText` is the log file's content (lines end in "\r\n").
Transcript CollectTranscript(sim::Desktop& desktop, const std::string& logText, int exitCode);

// For people: one section each for the log, the boxes, the journal, the server's requests, the
// windows (when the scenario looked at them) and the failures, then the exit code.
std::string FormatTranscript(const Transcript& transcript);
nlohmann::json TranscriptToJson(const Transcript& transcript);

}  // namespace zr::tools

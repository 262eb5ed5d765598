// Helpers of the scenario tests: the example files and what to look for in a transcript.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lib/Scenario.h"
#include "lib/Transcript.h"
#include "platform/sim/Desktop.h"

namespace zr::tools {

// The text of scenarios/<name> in the source tree.
std::string ScenarioFile(const std::string& name);
// scenarios/<name> read, with the pages of its folders.
Scenario ScenarioWithFolders(const std::string& name);
// Whether the log has a line (its time stamp aside) that begins with `prefix`.
bool HasLine(const Transcript& transcript, const std::string& prefix);
// The first journal entry from `from` on with this call (any when empty), whose target contains
// `target` and whose new value is `after` (any when empty); the journal's size when none.
std::size_t FindEntry(const Transcript& transcript, std::size_t from, const std::string& call,
                      const std::string& target = {}, const std::string& after = {});

// The lines of a log file of the simulated machine, without their "HH:MM:SS " stamps.
std::vector<std::string> LogFileLines(sim::Desktop& desktop, const std::string& path);

// The log as both engines should write it: without the clock's times and the server's port,
// which differ from run to run, in order, and with the one difference the engines are allowed:
// a script error's message is the engine's own wording (its address and line must agree).
std::vector<std::string> ComparableLog(const Transcript& transcript);

}  // namespace zr::tools

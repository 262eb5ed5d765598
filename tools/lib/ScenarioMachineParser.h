// The `machine` part of a scenario: the screen, the machine's facts, other programs' processes
// and windows, registry values and files.
#pragma once

#include "lib/ScenarioFields.h"

namespace zr::tools::scenario_json {

// A process entry; `needsId` false lets the machine choose the id.
sim::ProcessFacts ReadProcess(Fields& fields, bool needsId);
// A window entry of another program.
ScenarioWindow ReadWindow(Fields& fields);
void ReadMachine(Fields fields, Scenario& scenario);

}  // namespace zr::tools::scenario_json

// What the program's windows show at one moment, in words, for the scenario transcript: each
// visible top-level window of the program with its place, the text drawn on it and on its
// visible children (as a reader sees it, cut where the drawing's rectangle cuts it), and the
// buttons of each visible toolbar with their states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/Desktop.h"

namespace zr::tools {

struct WindowObservation {
    std::int64_t timeMs = 0;
    std::string label;
    std::vector<std::string> lines;
};

// Reads the desktop; call it with the desktop's baton held.
std::vector<std::string> DescribeProgramWindows(sim::Desktop& desktop);

}  // namespace zr::tools

// What the program's windows show at one moment, in words, for the scenario transcript: each
// visible top-level window of the program with its place (and, where the program names it, what
// it is), the text drawn on it and on its visible children (as a reader sees it, cut where the
// drawing's rectangle cuts it, and the angle it is turned by), each visible owner-drawn button
// with its place and edges, and the buttons of each visible toolbar with their states.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/Desktop.h"

namespace zr::tools {

struct WindowObservation {
    std::int64_t timeMs = 0;
    std::string label;
    std::vector<std::string> lines;
};

// What a top-level window is to the program ("pop-up \"notes.htm\"", say); empty for nothing
// to add.
using WindowRole = std::function<std::string(HWND)>;

// Reads the desktop; call it with the desktop's baton held.
std::vector<std::string> DescribeProgramWindows(sim::Desktop& desktop,
                                                const WindowRole& roleOf = {});

}  // namespace zr::tools

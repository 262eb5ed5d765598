// What the program's windows show at one moment, in words, for the scenario transcript: each
// visible top-level window of the program with its place (and, where the program names it, what
// it is), the text drawn on it and on its visible children (as a reader sees it, cut where the
// drawing's rectangle cuts it, and the angle it is turned by), each visible owner-drawn button
// with its place and edges, and the buttons of each visible toolbar with their states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/WindowNames.h"
#include "platform/sim/Desktop.h"

namespace zr::tools {

// A window as the observation names it, with the class it was registered with.
struct ObservedWindow {
    std::string name;
    std::string className;
};

struct WindowObservation {
    std::int64_t timeMs = 0;
    std::string label;
    std::vector<std::string> lines;
    std::vector<ObservedWindow> windows;  // the top-level windows the lines describe, in order
};

// A toolbar command's name: its tooltip text (the string after the line break), else its number.
std::string ToolbarCommandName(int command);

// Reads the desktop now; call it with the desktop's baton held. Each window is named by what it
// is (`names`), falling back to its class.
WindowObservation DescribeProgramWindows(sim::Desktop& desktop, WindowNames& names,
                                         std::string label);

}  // namespace zr::tools

// The session told as a short story for people: what the candidate did (and which window was in
// front afterwards), the boxes and their answers, the pages the browser opened and what they
// wrote to the log, the lockdown taking hold and being given back, and each look at the screen.
// Everything in it comes from what the run recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr::tools {

struct ScenarioAction;
struct Transcript;

// One thing the candidate did, and the window in front when the next thing was done.
struct CandidateStep {
    std::int64_t timeMs = 0;
    std::string what;         // "presses Alt+Tab"
    bool tellsFront = false;  // the window in front afterwards is worth saying (keys, programs)
    std::string inFront;      // its name; empty when unknown
};

// "Alt+Tab", "Ctrl+Shift+Esc": the keys as people write them.
std::string KeyCombinationName(const std::vector<UINT>& keys);

// The action in words, as the candidate's step ("types \"42\" into speed").
CandidateStep DescribeAction(const ScenarioAction& action);

// The story, one line per event in time order ("00:04  ..."); `pictures` names the picture file
// of each look at the screen in order (fewer or none when none were drawn).
std::string FormatStory(const Transcript& transcript, const std::vector<std::string>& pictures);

}  // namespace zr::tools

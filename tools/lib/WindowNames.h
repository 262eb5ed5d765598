// Names of the desktop's windows for people: what each window is to the candidate ("main
// frame", "splash", "cover window", "warning box", "pop-up \"formulae.htm\"", "frame window",
// "taskbar", the
// other programs by their titles) rather than the class it was registered with. The raw class
// stays in the journal's target and the JSON transcript.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/Journal.h"

#include "platform/User.h"

namespace zr::sim {
class Desktop;
}

namespace zr::tools {

// What is known of a window when it is named.
struct WindowFacts {
    std::string className;
    std::string title;
    bool topLevel = true;
    bool program = false;  // one of the browser's own windows
    bool splash = false;
    bool cover = false;
    bool warning = false;  // a box showing the start-up warning
    // What the browser opened it as: "pop-up \"address\"" or "frame"; empty for neither.
    std::string secondaryRole;
};

// The readable name of a window with these facts; empty when there is nothing better to say
// than its class.
std::string ReadableName(const WindowFacts& facts);

// The window handle a journal target names ("Class \"title\" (0x1a0004)"); null for none.
HWND HandleInTarget(std::string_view target);

// Names windows while they live and remembers them, so that a window that is gone by the end
// (the splash, a box) keeps its name. Handles are never reused, so a name never goes stale.
class WindowNames {
public:
    // The window's name now (learnt from the desktop, the browser's process-wide state and its
    // application object); call with the desktop's baton held.
    std::string NameOf(sim::Desktop& desktop, HWND hwnd);
    // The name of the window a journal target describes; empty when none is known.
    std::string NameOfTarget(sim::Desktop& desktop, std::string_view target);
    // What was learnt of the window, without asking the desktop; empty when nothing was.
    std::string Remembered(HWND hwnd) const;
    // Names each entry's target, and the windows its values name (the foreground's changes), by
    // the most telling name learnt during the run: a window is often made before it is what
    // it becomes (a box before its text, a pop-up before it is registered).
    void NameJournal(std::vector<sim::JournalEntry>& journal) const;

private:
    std::map<HWND, std::string> m_names;
};

}  // namespace zr::tools

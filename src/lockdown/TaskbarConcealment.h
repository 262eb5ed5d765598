// Hiding and showing the taskbars. The process watch hides them again on every tick, from its
// timer thread; start-up and exit use them on the user-interface thread.
#pragma once

#include <vector>

#include "platform/Types.h"

namespace zr {

// One taskbar: its handle (null until found) and the placement read when it was last hidden.
struct Taskbar {
    HWND handle = nullptr;
    WINDOWPLACEMENT placement{};
};

// The primary taskbar and one taskbar per further monitor, in the order they were found. The
// application object holds one; the watch adds the taskbar of a monitor plugged in later.
struct TaskbarState {
    Taskbar primary;
    std::vector<Taskbar> secondary;

    bool Holds(HWND window) const;
};

// Finds each taskbar not found yet (a handle once found is kept while its window lasts), saves
// its placement and hides it. Safe to call repeatedly.
void HideTaskbars(TaskbarState& taskbars);

// Shows each found taskbar with its saved placement, primary first.
void ShowTaskbars(TaskbarState& taskbars);

}  // namespace zr

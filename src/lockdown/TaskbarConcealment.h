// Hiding and showing the taskbars. The process watch hides them again on every tick, from its
// timer thread; start-up and exit use them on the user-interface thread.
#pragma once

#include "platform/Types.h"

namespace zr {

// The taskbars' handles (null until found) and the placements read when each was last hidden.
// The application object holds one.
struct TaskbarState {
    HWND primary = nullptr;
    WINDOWPLACEMENT primaryPlacement{};
    HWND secondary = nullptr;
    WINDOWPLACEMENT secondaryPlacement{};
};

// Finds each taskbar not found yet (a handle once found is kept), saves its placement and hides
// it. Safe to call repeatedly.
void HideTaskbars(TaskbarState& taskbars);

// Shows each found taskbar with its saved placement, primary first.
void ShowTaskbars(TaskbarState& taskbars);

}  // namespace zr

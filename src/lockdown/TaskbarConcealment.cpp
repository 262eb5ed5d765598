#include "lockdown/TaskbarConcealment.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/User.h"

namespace zr {
namespace {

constexpr char kSecondaryTaskbarClass[] = "Shell_SecondaryTrayWnd";

void Hide(Taskbar& taskbar) {
    taskbar.placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(taskbar.handle, &taskbar.placement);
    // Asynchronous, as the process watch hides the taskbars from its timer thread: a hung shell
    // must not hold a tick (and the exit waiting for it) up.
    taskbar.placement.flags |= WPF_ASYNCWINDOWPLACEMENT;
    taskbar.placement.showCmd = SW_HIDE;
    SetWindowPlacement(taskbar.handle, &taskbar.placement);
}

void Show(Taskbar& taskbar) {
    if (taskbar.handle == nullptr) {
        return;
    }
    taskbar.placement.showCmd = SW_SHOW;
    SetWindowPlacement(taskbar.handle, &taskbar.placement);
}

// Each monitor but the primary one has a taskbar of its own, all of one class: a class lookup
// finds only the first, so every top-level window is asked for its class.
BOOL AddSecondaryTaskbar(HWND window, LPARAM parameter) {
    auto& secondary = *reinterpret_cast<std::vector<Taskbar>*>(parameter);
    char className[sizeof kSecondaryTaskbarClass + 1] = {};
    if (GetClassNameA(window, className, static_cast<int>(sizeof className)) > 0 &&
        std::strcmp(className, kSecondaryTaskbarClass) == 0 &&
        std::none_of(secondary.begin(), secondary.end(),
                     [window](const Taskbar& known) { return known.handle == window; })) {
        secondary.push_back({window, {}});
    }
    return TRUE;
}

}  // namespace

bool TaskbarState::Holds(HWND window) const {
    return window != nullptr &&
           (primary.handle == window ||
            std::any_of(secondary.begin(), secondary.end(),
                        [window](const Taskbar& taskbar) { return taskbar.handle == window; }));
}

void HideTaskbars(TaskbarState& taskbars) {
    // A shell that restarts puts up new taskbar windows: the old handles name nothing any more.
    if (taskbars.primary.handle != nullptr && !IsWindow(taskbars.primary.handle)) {
        taskbars.primary.handle = nullptr;
    }
    std::erase_if(taskbars.secondary,
                  [](const Taskbar& taskbar) { return !IsWindow(taskbar.handle); });
    if (taskbars.primary.handle == nullptr) {
        taskbars.primary.handle = FindWindowW(u"Shell_TrayWnd", nullptr);
    }
    if (taskbars.primary.handle != nullptr) {
        Hide(taskbars.primary);
    }
    EnumWindows(AddSecondaryTaskbar, reinterpret_cast<LPARAM>(&taskbars.secondary));
    for (Taskbar& taskbar : taskbars.secondary) {
        Hide(taskbar);
    }
}

void ShowTaskbars(TaskbarState& taskbars) {
    Show(taskbars.primary);
    for (Taskbar& taskbar : taskbars.secondary) {
        Show(taskbar);
    }
}

}  // namespace zr

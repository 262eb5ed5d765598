#include "lockdown/TaskbarConcealment.h"

#include "platform/User.h"

namespace zr {
namespace {

void Hide(HWND& taskbar, WINDOWPLACEMENT& placement, LPCWSTR className) {
    if (taskbar == nullptr) {
        taskbar = FindWindowW(className, nullptr);
    }
    if (taskbar == nullptr) {
        return;
    }
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(taskbar, &placement);
    // Asynchronous, as the process watch hides the taskbars from its timer thread: a hung shell
    // must not hold a tick (and the exit waiting for it) up.
    placement.flags |= WPF_ASYNCWINDOWPLACEMENT;
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(taskbar, &placement);
}

void Show(HWND taskbar, WINDOWPLACEMENT& placement) {
    if (taskbar == nullptr) {
        return;
    }
    placement.showCmd = SW_SHOW;
    SetWindowPlacement(taskbar, &placement);
}

}  // namespace

void HideTaskbars(TaskbarState& taskbars) {
    Hide(taskbars.primary, taskbars.primaryPlacement, u"Shell_TrayWnd");
    Hide(taskbars.secondary, taskbars.secondaryPlacement, u"Shell_SecondaryTrayWnd");
}

void ShowTaskbars(TaskbarState& taskbars) {
    Show(taskbars.primary, taskbars.primaryPlacement);
    Show(taskbars.secondary, taskbars.secondaryPlacement);
}

}  // namespace zr

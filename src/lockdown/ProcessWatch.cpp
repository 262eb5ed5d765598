#include "lockdown/ProcessWatch.h"

#include <string>
#include <string_view>

#include "app/FormatText.h"
#include "app/TextCase.h"
#include "lockdown/ProcessImageLookup.h"
#include "lockdown/TaskbarConcealment.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr {
namespace {

constexpr DWORD kFirstTickMs = 1000;
constexpr DWORD kPeriodMs = 100;
constexpr int kTitleSize = 255;
constexpr DWORD kPathSize = MAX_PATH;

// A smart-card client's window that must stay in front while the candidate signs in.
constexpr std::string_view kExemptImage = "accomcsp.exe";
constexpr std::string_view kExemptTitle = "activclient";
constexpr std::string_view kTaskManagerImage = "taskmgr.exe";

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string ImagePathOf(const ProcessImageLookup& lookup, DWORD processId) {
    char path[kPathSize] = {};
    if (const HANDLE process = lookup.ImageNameOf(processId, path, kPathSize)) {
        CloseHandle(process);
    }
    return std::string(path, std::string_view(path, kPathSize).find('\0'));
}

std::string TitleOf(HWND window) {
    char title[kTitleSize + 1] = {};
    GetWindowTextA(window, title, kTitleSize);
    return title;
}

void HideWindow(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(window, &placement);
    // Asynchronous: a hung application does not hold the tick (and so the exit) up.
    placement.flags = WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT;
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
}

// Ends the process; the platform's error when it may not (0 when it ended).
DWORD EndProcess(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (process == nullptr) {
        return GetLastError();
    }
    const DWORD error = TerminateProcess(process, 0) ? ERROR_SUCCESS : GetLastError();
    CloseHandle(process);
    return error;
}

void ReportKeptTaskManager(const ProcessWatchInputs& inputs, DWORD processId, DWORD error) {
    if (inputs.log == nullptr || inputs.lastKeptTaskManager == nullptr ||
        inputs.lastKeptTaskManager->exchange(processId) == processId) {
        return;
    }
    inputs.log->Write(
        FormatText("Task manager (process %lu) left running: it could not be ended "
                   "(error %lu%s)",
                   static_cast<unsigned long>(processId), static_cast<unsigned long>(error),
                   error == ERROR_ACCESS_DENIED ? ", it runs with administrator rights" : ""),
        LogStamp::UtcTime);
}

}  // namespace

void RunProcessWatchTick(const ProcessWatchInputs& inputs) {
    HideTaskbars(*inputs.taskbars);
    const HWND foreground = GetForegroundWindow();
    DWORD processId = 0;
    GetWindowThreadProcessId(foreground, &processId);
    // Our own windows are never touched, and are not even asked for their title: that would be
    // a message to the user-interface thread, which may be waiting for this tick to end.
    if (processId == GetCurrentProcessId() || inputs.mainWindowShown->load() == 0) {
        return;
    }
    const std::string path = LowerCase(ImagePathOf(*inputs.imageLookup, processId));
    const std::string title = LowerCase(TitleOf(foreground));
    if (Contains(path, kExemptImage) && Contains(title, kExemptTitle)) {
        return;
    }
    HideWindow(foreground);
    SetForegroundWindow(inputs.mainViewWindow);
    if (Contains(path, kTaskManagerImage)) {
        if (const DWORD error = EndProcess(processId); error != ERROR_SUCCESS) {
            ReportKeptTaskManager(inputs, processId, error);
        }
    }
}

void ProcessWatch(PVOID parameter, BOOLEAN /*timerFired*/) {
    if (parameter == nullptr) {
        return;
    }
    // A failing tick ends quietly; the next one runs as usual.
    try {
        RunProcessWatchTick(*static_cast<const ProcessWatchInputs*>(parameter));
    } catch (...) {  // NOLINT(bugprone-empty-catch): nothing in a tick is worth more than the next
    }
}

HANDLE StartProcessWatch(ProcessWatchInputs& inputs) {
    HANDLE timer = nullptr;
    if (!CreateTimerQueueTimer(&timer, nullptr, ProcessWatch, &inputs, kFirstTickMs, kPeriodMs,
                               WT_EXECUTEINTIMERTHREAD)) {
        return nullptr;
    }
    return timer;
}

void StopProcessWatch(HANDLE& timer) {
    if (timer == nullptr) {
        return;
    }
    // INVALID_HANDLE_VALUE: wait for a tick in progress, which may still use the inputs.
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
    timer = nullptr;
}

}  // namespace zr

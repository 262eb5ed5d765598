#include "lockdown/ProcessWatch.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/FormatText.h"
#include "common/TextCase.h"
#include "lockdown/ProcessImageLookup.h"
#include "lockdown/ProcessTermination.h"
#include "lockdown/SessionBlacklistWatch.h"
#include "lockdown/TaskbarConcealment.h"
#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr {
namespace {

constexpr DWORD kFirstTickMs = 1000;
constexpr DWORD kPeriodMs = 100;
// The process list is read every fifth tick: a blacklisted program is met within half a second,
// and the snapshot's cost is paid twice a second rather than ten times.
constexpr unsigned kTicksPerBlacklistCheck = 5;
constexpr int kTitleSize = 255;
constexpr DWORD kPathSize = MAX_PATH;

// A smart-card client's window that must stay in front while the candidate signs in.
constexpr std::string_view kExemptImage = "accomcsp.exe";
constexpr std::string_view kExemptTitle = "activclient";
constexpr std::string_view kTaskManagerImage = "taskmgr.exe";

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

// A window of another program the tick looks at.
struct ForeignWindow {
    HWND handle;
    DWORD processId;
};

struct Collection {
    DWORD self;
    const TaskbarState* taskbars;
    std::vector<ForeignWindow>* windows;
};

// Every visible top-level window of another process, wherever it lies and whether or not it
// ever takes the foreground (a notification, an overlay). The taskbars have their own step,
// which keeps their placements for the exit.
BOOL CollectForeignWindow(HWND hwnd, LPARAM parameter) {
    const Collection& collection = *reinterpret_cast<const Collection*>(parameter);
    if (!IsWindowVisible(hwnd) || collection.taskbars->Holds(hwnd)) {
        return TRUE;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId != collection.self) {
        collection.windows->push_back({hwnd, processId});
    }
    return TRUE;
}

// The foreground window first when it is another program's (even an invisible one, or none at
// all: the browser takes the foreground back either way), then every other visible one.
std::vector<ForeignWindow> ForeignWindows(const TaskbarState& taskbars, HWND foreground,
                                          DWORD foregroundProcess, DWORD self) {
    std::vector<ForeignWindow> windows;
    if (foregroundProcess != self) {
        windows.push_back({foreground, foregroundProcess});
    }
    Collection collection{self, &taskbars, &windows};
    EnumWindows(CollectForeignWindow, reinterpret_cast<LPARAM>(&collection));
    if (foregroundProcess != self) {
        // The foreground window was collected twice when visible.
        const auto again = std::find_if(
            windows.begin() + 1, windows.end(),
            [foreground](const ForeignWindow& window) { return window.handle == foreground; });
        if (again != windows.end()) {
            windows.erase(again);
        }
    }
    return windows;
}

void ReportKeptTaskManager(const ProcessWatchInputs& inputs, DWORD processId, DWORD error) {
    if (inputs.log == nullptr || inputs.memory == nullptr ||
        !inputs.memory->keptTaskManagers.insert(processId).second) {
        return;
    }
    inputs.log->Write(
        FormatText("Task manager (process %lu) left running: it could not be ended "
                   "(%s)",
                   static_cast<unsigned long>(processId), DescribeEndFailure(error).c_str()),
        LogStamp::UtcTime);
}

void CheckBlacklist(const ProcessWatchInputs& inputs) {
    if (inputs.blacklist == nullptr || inputs.memory == nullptr) {
        return;
    }
    if (inputs.memory->ticks++ % kTicksPerBlacklistCheck == 0) {
        EndBlacklistedProcesses(*inputs.blacklist, inputs.log, inputs.memory->blacklistedProcesses);
    }
}

}  // namespace

bool ImageFileNameIs(std::string_view imagePath, std::string_view fileName) {
    const std::size_t separator = imagePath.find_last_of("\\/");
    const std::string_view name =
        separator == std::string_view::npos ? imagePath : imagePath.substr(separator + 1);
    return LowerCase(name) == fileName;
}

void RunProcessWatchTick(const ProcessWatchInputs& inputs) {
    HideTaskbars(*inputs.taskbars);
    if (inputs.mainWindowShown->load() == 0) {
        return;
    }
    CheckBlacklist(inputs);
    const DWORD self = GetCurrentProcessId();
    const HWND foreground = GetForegroundWindow();
    DWORD foregroundProcess = 0;
    GetWindowThreadProcessId(foreground, &foregroundProcess);
    // Our own windows are never touched, and are not even asked for their title: that would be
    // a message to the user-interface thread, which may be waiting for this tick to end.
    const std::vector<ForeignWindow> windows =
        ForeignWindows(*inputs.taskbars, foreground, foregroundProcess, self);
    std::map<DWORD, std::string> paths;  // one image lookup per process and tick
    std::set<DWORD> taskManagers;
    bool foregroundHidden = false;
    for (const ForeignWindow& window : windows) {
        auto path = paths.find(window.processId);
        if (path == paths.end()) {
            path =
                paths.emplace(window.processId, ImagePathOf(*inputs.imageLookup, window.processId))
                    .first;
        }
        if (ImageFileNameIs(path->second, kExemptImage) &&
            LowerCase(TitleOf(window.handle)).find(kExemptTitle) != std::string::npos) {
            continue;
        }
        HideWindow(window.handle);
        foregroundHidden = foregroundHidden || window.handle == foreground;
        if (ImageFileNameIs(path->second, kTaskManagerImage)) {
            taskManagers.insert(window.processId);
        }
    }
    if (foregroundHidden) {
        SetForegroundWindow(inputs.mainViewWindow);
    }
    for (const DWORD taskManager : taskManagers) {
        if (const DWORD error = EndProcessById(taskManager); error != ERROR_SUCCESS) {
            ReportKeptTaskManager(inputs, taskManager, error);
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

// The process watch: ten times a second, on the timer-queue's thread, the taskbars are hidden
// again, every window of another program that shows is hidden (the one in front, and any other
// on any monitor), the browser takes the foreground back, the task manager is ended, and a
// blacklisted program started during the session is ended.
#pragma once

#include <atomic>
#include <set>
#include <string_view>

#include "common/DiagnosticLog.h"
#include "platform/Types.h"

namespace zr {

class ProcessBlacklistTable;
class ProcessImageLookup;
struct TaskbarState;

// What the ticks remember from one to the next. Only ticks touch it, and ticks never overlap.
struct ProcessWatchMemory {
    unsigned ticks = 0;
    // Task managers reported as left running, so that each is reported once.
    std::set<DWORD> keptTaskManagers;
    // Blacklisted processes met and still running (ended ones on their way out included).
    std::set<DWORD> blacklistedProcesses;
};

// What a tick reads. The main view owns it (and everything it points to) for as long as the
// watch's timer exists.
struct ProcessWatchInputs {
    HWND mainViewWindow = nullptr;
    // Set once the main window has been shown after the first completed page; written on the
    // user-interface thread, read by the ticks.
    const std::atomic<BYTE>* mainWindowShown = nullptr;
    TaskbarState* taskbars = nullptr;
    const ProcessImageLookup* imageLookup = nullptr;
    // The blacklist the running processes are checked against during the session; null: they
    // are not checked.
    const ProcessBlacklistTable* blacklist = nullptr;
    // Where what the watch cannot do is reported (a task manager or blacklisted program it may
    // not end: a standard user cannot end one started with administrator rights); null: nothing
    // is reported.
    const DiagnosticLog* log = nullptr;
    // Null: nothing is remembered, so nothing is reported and the blacklist is not checked.
    ProcessWatchMemory* memory = nullptr;
};

// Creates the watch's timer: the first tick after a second, then one every 100 milliseconds.
// Null when the platform refuses the timer.
HANDLE StartProcessWatch(ProcessWatchInputs& inputs);

// Deletes the timer and returns only once a tick in progress has finished, so that the inputs
// can go. Sets `timer` to null; does nothing when it is null already. Must not be called from a
// tick.
void StopProcessWatch(HANDLE& timer);

// The timer's callback: one tick with the inputs `parameter` points to (nothing when null).
void ProcessWatch(PVOID parameter, BOOLEAN timerFired);

// One tick. Never sends a message to the program's own windows, so a user-interface thread
// waiting in StopProcessWatch cannot hold it up.
void RunProcessWatchTick(const ProcessWatchInputs& inputs);

// True when `imagePath`'s file name (after its last backslash or slash) is `fileName`, ignoring
// case; `fileName` is lower case.
bool ImageFileNameIs(std::string_view imagePath, std::string_view fileName);

}  // namespace zr

// The process watch: ten times a second, on the timer-queue's thread, the taskbars are hidden
// again and a foreign window that has come to the front is hidden, the browser takes the
// foreground back, and the task manager is ended.
#pragma once

#include <atomic>

#include "app/DiagnosticLog.h"
#include "platform/Types.h"

namespace zr {

class ProcessImageLookup;
struct TaskbarState;

// What a tick reads. The main view owns it (and everything it points to) for as long as the
// watch's timer exists.
struct ProcessWatchInputs {
    HWND mainViewWindow = nullptr;
    // Set once the main window has been shown after the first completed page; written on the
    // user-interface thread, read by the ticks.
    const std::atomic<BYTE>* mainWindowShown = nullptr;
    TaskbarState* taskbars = nullptr;
    const ProcessImageLookup* imageLookup = nullptr;
    // Where a task manager the watch may not end is reported (one line per process: a standard
    // user cannot end one started with administrator rights), and the last process reported.
    // Either null: nothing is reported.
    const DiagnosticLog* log = nullptr;
    std::atomic<DWORD>* lastKeptTaskManager = nullptr;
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

}  // namespace zr

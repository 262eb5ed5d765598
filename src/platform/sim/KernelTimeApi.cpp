// Time, threads and the timer queue of the simulated desktop (the rest of kernel32 belongs to
// the machine).
#include "platform/Kernel.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/TimerQueue.h"
#include "platform/sim/VirtualClock.h"

namespace zr {

using sim::SeamCall;

void Sleep(DWORD milliseconds) {
    SeamCall call("Sleep");
    sim::Desktop& desktop = call.desktop();
    sim::WaitTerms terms;
    terms.kind = sim::WaitTerms::Kind::Sleep;
    if (milliseconds != 0xFFFFFFFF) {  // INFINITE sleeps until the run is stopped
        terms.deadline = desktop.clock().Now() + milliseconds;
    }
    do {
        desktop.scheduler().Wait(call.thread(), terms);
    } while (!terms.abandoned && !desktop.scheduler().ShuttingDown() &&
             (!terms.deadline || desktop.clock().Now() < *terms.deadline));
}

DWORD GetTickCount() {
    SeamCall call("GetTickCount");
    return call.desktop().clock().TickCount();
}

DWORD GetCurrentThreadId() {
    SeamCall call("GetCurrentThreadId");
    return call.thread().id;
}

BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE timerQueue, WAITORTIMERCALLBACK callback,
                           PVOID parameter, DWORD dueTime, DWORD period, ULONG flags) {
    SeamCall call("CreateTimerQueueTimer");
    DWORD error = 0;
    return call.desktop().timerQueue().Create(newTimer, timerQueue, callback, parameter, dueTime,
                                              period, flags, error)
               ? TRUE
               : call.Fail<BOOL>(error, FALSE);
}

BOOL DeleteTimerQueueTimer(HANDLE timerQueue, HANDLE timer, HANDLE completionEvent) {
    SeamCall call("DeleteTimerQueueTimer");
    DWORD error = 0;
    const bool deleted =
        call.desktop().timerQueue().Delete(timerQueue, timer, completionEvent, error);
    if (error != 0) {
        call.desktop().SetLastError(error);
    }
    return deleted ? TRUE : FALSE;
}

}  // namespace zr

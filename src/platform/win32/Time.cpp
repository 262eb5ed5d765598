// Time, the time zone, sleeping and the timer queue (kernel32).
#include "platform/Kernel.h"
#include "platform/win32/Conversions.h"

namespace zr {

using win32::CallbackToWindows;
using win32::ToWindows;

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* info) {
    return ::GetTimeZoneInformation(ToWindows(info));
}

void GetSystemTime(SYSTEMTIME* time) {
    ::GetSystemTime(ToWindows(time));
}

void GetLocalTime(SYSTEMTIME* time) {
    ::GetLocalTime(ToWindows(time));
}

DWORD GetTickCount() {
    return ::GetTickCount();
}

void Sleep(DWORD milliseconds) {
    ::Sleep(milliseconds);
}

BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE timerQueue, WAITORTIMERCALLBACK callback,
                           PVOID parameter, DWORD dueTime, DWORD period, ULONG flags) {
    return ::CreateTimerQueueTimer(newTimer, timerQueue,
                                   CallbackToWindows<::WAITORTIMERCALLBACK>(callback), parameter,
                                   dueTime, period, flags);
}

BOOL DeleteTimerQueueTimer(HANDLE timerQueue, HANDLE timer, HANDLE completionEvent) {
    return ::DeleteTimerQueueTimer(timerQueue, timer, completionEvent);
}

}  // namespace zr

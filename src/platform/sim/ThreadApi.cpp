// The program's own threads and waiting for kernel objects in the seam (kernel32): CreateThread
// runs a real thread that takes part in the simulation like the program's first one; a wait
// gives the baton up until the thread has ended or the event is set.
#include <optional>

#include "platform/Kernel.h"
#include "platform/sim/KernelHandles.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/Threads.h"
#include "platform/sim/VirtualClock.h"

namespace zr {

using sim::SeamCall;

namespace {

// Whether the object is signalled now; no value when the handle names nothing to wait for.
// `consume` resets an auto-reset event that is found set, as a satisfied wait does.
std::optional<bool> Signalled(sim::Desktop& desktop, HANDLE handle, bool consume) {
    sim::KernelHandles& handles = desktop.machine().handles();
    std::optional<bool> signalled;
    handles.With<sim::EventHandle>(handle, [&](sim::EventHandle& event) {
        signalled = event.signalled;
        if (consume && event.signalled && !event.manualReset) {
            event.signalled = false;
        }
    });
    if (!signalled) {
        handles.With<sim::ThreadHandle>(handle, [&](const sim::ThreadHandle& thread) {
            const sim::SimThread* found = desktop.threads().Find(thread.threadId);
            signalled = found == nullptr || !found->alive;
        });
    }
    return signalled;
}

}  // namespace

HANDLE CreateThread(void* /*threadAttributes*/, SIZE_T /*stackSize*/, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId) {
    SeamCall call("CreateThread");
    if (start == nullptr || creationFlags != 0) {
        return call.Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    }
    sim::Desktop& desktop = call.desktop();
    sim::Threads& threads = desktop.threads();
    sim::SimThread& thread = threads.CreateProgramThread();
    if (threadId != nullptr) {
        *threadId = thread.id;
    }
    desktop.StartProgramThread([&threads, &thread, start, parameter] {
        threads.BindCallingThread(thread);
        start(parameter);
    });
    return desktop.machine().handles().Add(sim::ThreadHandle{thread.id});
}

HANDLE CreateEventA(void* /*eventAttributes*/, BOOL manualReset, BOOL initialState, LPCSTR name) {
    SeamCall call("CreateEventA");
    if (name != nullptr) {
        return call.Fail<HANDLE>(ERROR_NOT_SUPPORTED, nullptr);
    }
    return call.desktop().machine().handles().Add(
        sim::EventHandle{manualReset != FALSE, initialState != FALSE});
}

BOOL SetEvent(HANDLE event) {
    SeamCall call("SetEvent");
    const bool found = call.desktop().machine().handles().With<sim::EventHandle>(
        event, [](sim::EventHandle& object) { object.signalled = true; });
    return found ? TRUE : call.Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    SeamCall call("WaitForSingleObject");
    sim::Desktop& desktop = call.desktop();
    const std::optional<bool> now = Signalled(desktop, handle, true);
    if (!now) {
        return call.Fail<DWORD>(ERROR_INVALID_HANDLE, WAIT_FAILED);
    }
    if (*now) {
        return WAIT_OBJECT_0;
    }
    sim::WaitTerms terms;
    terms.kind = sim::WaitTerms::Kind::Condition;
    if (milliseconds != INFINITE) {
        terms.deadline = desktop.clock().Now() + milliseconds;
    }
    terms.condition = [&desktop, handle] { return Signalled(desktop, handle, false) != false; };
    for (;;) {
        desktop.scheduler().Wait(call.thread(), terms);
        if (Signalled(desktop, handle, true) != false) {
            return WAIT_OBJECT_0;
        }
        if (terms.deadline && desktop.clock().Now() >= *terms.deadline) {
            return WAIT_TIMEOUT;
        }
        if (terms.abandoned || desktop.scheduler().ShuttingDown()) {
            return call.Fail<DWORD>(ERROR_INVALID_HANDLE, WAIT_FAILED);
        }
    }
}

}  // namespace zr

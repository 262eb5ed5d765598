// The seam's message functions on the simulated desktop: posting, sending, retrieval,
// dispatch, window timers and registered messages.
#include "platform/User.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Integrity.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/Threads.h"
#include "platform/sim/Timers.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SeamCall call("PostMessageA");
    if (call.desktop().integrity().Refuses(hwnd)) {
        return call.Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
    }
    DWORD error = 0;
    return call.desktop().messages().Post(hwnd, message, wParam, lParam, error)
               ? TRUE
               : call.Fail<BOOL>(error, FALSE);
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    SeamCall call("PostThreadMessageA");
    sim::SimThread* thread = call.desktop().threads().Find(threadId);
    if (thread == nullptr || !thread->alive || thread->kind != sim::SimThread::Kind::Program) {
        return call.Fail<BOOL>(ERROR_INVALID_THREAD_ID, FALSE);
    }
    call.desktop().messages().PostToThread(*thread, nullptr, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SeamCall call("SendMessageA");
    if (call.desktop().integrity().Refuses(hwnd)) {
        return call.Fail<LRESULT>(ERROR_ACCESS_DENIED, 0);
    }
    return call.desktop().messages().Send(hwnd, message, wParam, lParam);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result) {
    SeamCall call("SendMessageTimeoutA");
    if (call.desktop().integrity().Refuses(hwnd)) {
        return call.Fail<LRESULT>(ERROR_ACCESS_DENIED, 0);
    }
    DWORD error = 0;
    const auto answer = call.desktop().messages().SendWithTimeout(hwnd, message, wParam, lParam,
                                                                  flags, timeout, error);
    if (!answer) {
        return call.Fail<LRESULT>(error, 0);
    }
    if (result != nullptr) {
        *result = static_cast<DWORD_PTR>(*answer);
    }
    return 1;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    SeamCall call("GetMessageA");
    if (msg == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, -1);
    }
    if (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) &&
        call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, -1);
    }
    return call.desktop().messages().Get(call.thread(), *msg, {hwnd, filterMin, filterMax}) ? TRUE
                                                                                            : FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    SeamCall call("PeekMessageA");
    if (msg == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    return call.desktop().messages().Peek(call.thread(), *msg, {hwnd, filterMin, filterMax},
                                          removeFlags)
               ? TRUE
               : FALSE;
}

BOOL WaitMessage() {
    SeamCall call("WaitMessage");
    call.desktop().messages().WaitForMessage(call.thread());
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    SeamCall call("TranslateMessage");
    return msg != nullptr && call.desktop().keyboard().Translate(*msg) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    SeamCall call("DispatchMessageA");
    if (msg == nullptr) {
        return 0;
    }
    return call.desktop().messages().Dispatch(call.thread(), *msg);
}

void PostQuitMessage(int exitCode) {
    SeamCall call("PostQuitMessage");
    call.thread().queue.PostQuit(exitCode);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SeamCall call("DefWindowProcA");
    return sim::DefaultWindowProc(call.desktop(), hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr) {
        return 0;
    }
    return proc(hwnd, message, wParam, lParam);
}

UINT RegisterWindowMessageA(LPCSTR name) {
    SeamCall call("RegisterWindowMessageA");
    if (name == nullptr || *name == '\0') {
        return call.Fail<UINT>(ERROR_INVALID_PARAMETER, 0);
    }
    return call.desktop().classes().RegisterMessage(name);
}

BOOL InSendMessage() {
    SeamCall call("InSendMessage");
    return call.thread().incomingSendDepth > 0 ? TRUE : FALSE;
}

DWORD GetMessageTime() {
    SeamCall call("GetMessageTime");
    return call.thread().lastMessageTime;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    SeamCall call("SetTimer");
    DWORD error = 0;
    const UINT_PTR result =
        call.desktop().timers().Set(call.thread(), hwnd, id, elapse, proc, error);
    return result != 0 ? result : call.Fail<UINT_PTR>(error, 0);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    SeamCall call("KillTimer");
    return call.desktop().timers().Kill(call.thread(), hwnd, id) ? TRUE : FALSE;
}

}  // namespace zr

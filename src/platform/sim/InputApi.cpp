// Hooks and the keyboard state on the simulated desktop.
#include "platform/Input.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/SeamCall.h"

namespace zr {

using sim::SeamCall;

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE /*module*/, DWORD threadId) {
    SeamCall call("SetWindowsHookExA");
    if (const std::optional<DWORD> failure = call.desktop().machine().facts().hookFailure) {
        return call.Fail<HHOOK>(*failure, nullptr);
    }
    DWORD error = 0;
    const HHOOK hook = call.desktop().hooks().Install(kind, proc, threadId, error);
    return hook != nullptr ? hook : call.Fail<HHOOK>(error, nullptr);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    SeamCall call("UnhookWindowsHookEx");
    DWORD error = 0;
    return call.desktop().hooks().Remove(hook, error) ? TRUE : call.Fail<BOOL>(error, FALSE);
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    SeamCall call("CallNextHookEx");
    return call.desktop().hooks().CallNext(hook, code, wParam, lParam);
}

SHORT GetAsyncKeyState(int virtualKey) {
    SeamCall call("GetAsyncKeyState");
    return call.desktop().keyboard().AsyncKeyState(virtualKey);
}

SHORT GetKeyState(int virtualKey) {
    SeamCall call("GetKeyState");
    return call.desktop().keyboard().KeyState(virtualKey);
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    SeamCall call("MapVirtualKeyA");
    return call.desktop().keyboard().MapVirtualKey(code, mapType);
}

}  // namespace zr

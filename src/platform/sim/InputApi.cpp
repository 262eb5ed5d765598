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

UINT SendInput(UINT count, INPUT* inputs, int size) {
    SeamCall call("SendInput");
    if (inputs == nullptr || size != static_cast<int>(sizeof(INPUT))) {
        return call.Fail<UINT>(ERROR_INVALID_PARAMETER, 0);
    }
    sim::Keyboard& keyboard = call.desktop().keyboard();
    UINT inserted = 0;
    for (UINT i = 0; i < count; ++i) {
        if (inputs[i].type != INPUT_KEYBOARD) {
            continue;  // the mouse and other hardware are not modelled
        }
        const KEYBDINPUT& key = inputs[i].ki;
        UINT virtualKey = key.wVk;
        if ((key.dwFlags & KEYEVENTF_SCANCODE) != 0) {
            virtualKey = keyboard.MapVirtualKey(key.wScan, MAPVK_VSC_TO_VK);
        }
        const bool extended = (key.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
        if (virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
            // The extended flag names the right-hand key.
            virtualKey = virtualKey == VK_CONTROL ? (extended ? VK_RCONTROL : VK_LCONTROL)
                                                  : (extended ? VK_RMENU : VK_LMENU);
        }
        keyboard.Key(virtualKey, (key.dwFlags & KEYEVENTF_KEYUP) != 0,
                     sim::Keyboard::Source::Injected, key.dwExtraInfo);
        ++inserted;
    }
    return inserted;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    SeamCall call("MapVirtualKeyA");
    return call.desktop().keyboard().MapVirtualKey(code, mapType);
}

}  // namespace zr

// Foreground, activation, focus, capture and enabling on the simulated desktop.
#include "platform/User.h"
#include "platform/sim/Activation.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

HWND GetForegroundWindow() {
    SeamCall call("GetForegroundWindow");
    return call.desktop().activation().Foreground();
}

BOOL SetForegroundWindow(HWND hwnd) {
    SeamCall call("SetForegroundWindow");
    if (call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    return call.desktop().activation().SetForeground(hwnd, false) ? TRUE : FALSE;
}

HWND GetActiveWindow() {
    SeamCall call("GetActiveWindow");
    return call.thread().active;
}

HWND SetActiveWindow(HWND hwnd) {
    SeamCall call("SetActiveWindow");
    return call.desktop().activation().SetActiveWindow(hwnd);
}

HWND GetFocus() {
    SeamCall call("GetFocus");
    return call.thread().focus;
}

HWND SetFocus(HWND hwnd) {
    SeamCall call("SetFocus");
    return call.desktop().activation().SetFocus(hwnd);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    SeamCall call("EnableWindow");
    sim::Desktop& desktop = call.desktop();
    sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    const BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        desktop.JournalChange(desktop.tree().Describe(hwnd), "disabled", "enabled");
        desktop.messages().Send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        desktop.messages().Send(hwnd, WM_CANCELMODE, 0, 0);
        window = desktop.tree().Find(hwnd);
        if (window == nullptr) {
            return wasDisabled;
        }
        window->style |= WS_DISABLED;
        desktop.JournalChange(desktop.tree().Describe(hwnd), "enabled", "disabled");
        // A disabled window cannot keep the focus.
        const HWND focus = call.thread().focus;
        if (focus == hwnd || desktop.tree().IsDescendant(hwnd, focus)) {
            desktop.activation().SetFocus(nullptr);
        }
        desktop.messages().Send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND SetCapture(HWND hwnd) {
    SeamCall call("SetCapture");
    const HWND previous = call.thread().capture;
    if (hwnd != nullptr && call.desktop().tree().Find(hwnd) == nullptr) {
        return call.Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    call.thread().capture = hwnd;
    if (previous != nullptr && previous != hwnd) {
        call.desktop().messages().Send(previous, WM_CAPTURECHANGED, 0,
                                       reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

BOOL ReleaseCapture() {
    SeamCall call("ReleaseCapture");
    const HWND previous = call.thread().capture;
    call.thread().capture = nullptr;
    if (previous != nullptr) {
        call.desktop().messages().Send(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

}  // namespace zr

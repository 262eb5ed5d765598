// Activation, foreground and focus: one foreground window on the desktop, an active and a
// focus window per thread. Every change asks, changes, notifies and checks again, so that a
// handler that moves the activation or the focus meanwhile wins.
#pragma once

#include "platform/User.h"

namespace zr::sim {

class Desktop;
struct SimThread;

class Activation {
public:
    explicit Activation(Desktop& desktop);

    HWND Foreground() const { return m_foreground; }
    // SetForegroundWindow. The foreground changes at once; the threads of the old and the new
    // window (de)activate in their own context (at once when it is the calling thread).
    bool SetForeground(HWND hwnd, bool mouse);
    // Makes `hwnd` the calling thread's active window (null: none); `otherThreadId` travels in
    // WM_ACTIVATEAPP.
    bool SetActive(HWND hwnd, HWND* previous, bool mouse, bool focus, DWORD otherThreadId = 0);
    // SetActiveWindow.
    HWND SetActiveWindow(HWND hwnd);
    // SetFocus: returns the previous focus window, or null when refused.
    HWND SetFocus(HWND hwnd);
    // After the active window is hidden or destroyed: the next suitable top-level window.
    void ActivateOther(HWND hwnd);
    // Forgets a window that is gone without messages.
    void Forget(HWND hwnd);
    // Sets up the foreground (and its thread's active and focus window) without messages or
    // journal, as a machine is found when the run starts.
    void Assume(HWND hwnd);

private:
    HWND ChangeFocus(SimThread& thread, HWND hwnd);
    bool CanActivate(HWND hwnd) const;

    Desktop& m_desktop;
    HWND m_foreground = nullptr;
    // The thread whose active window is the foreground window.
    DWORD m_foregroundThread = 0;
};

}  // namespace zr::sim

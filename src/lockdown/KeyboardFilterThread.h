// The keyboard filter's own thread. It installs the low-level hook and runs the message loop
// inside which the system calls the hook, so that a page whose script keeps the user-interface
// thread busy never keeps a key waiting. The system removes a low-level hook that missed too
// many time-outs without telling its program, so the thread also makes sure, four times a
// second, that its hook still gets keys, and puts it back when it does not. At the same looks it
// notices the secure desktop, where the keys let go of never reach the hook.
#pragma once

#include "lockdown/KeyboardFocusState.h"
#include "platform/Input.h"
#include "platform/Types.h"

namespace zr {

class KeyboardFilterThread {
public:
    // How often the thread looks at its hook.
    static constexpr UINT kCheckPeriodMs = 250;

    KeyboardFilterThread(HOOKPROC procedure, HINSTANCE instance);
    ~KeyboardFilterThread();
    KeyboardFilterThread(const KeyboardFilterThread&) = delete;
    KeyboardFilterThread& operator=(const KeyboardFilterThread&) = delete;

    // Called by the hook procedure, on this thread, for every event: true when the event is
    // the thread's own probe, which the procedure swallows and decides nothing about.
    bool NoteEvent(const KBDLLHOOKSTRUCT& record);

    // Starts the thread and waits until it has installed the hook; false (and no thread) when
    // the hook could not go in.
    bool Start();
    // Stops the thread, which removes its hook, and waits until it has ended; again, nothing.
    void Stop();

    KeyboardFocusState& focus() { return m_focus; }
    DWORD threadId() const { return m_threadId; }

private:
    static DWORD Main(LPVOID self);
    void Run();
    // One look at the hook: a period in which it saw nothing sends a probe key; a probe that
    // went unseen for a whole period means the hook no longer gets keys.
    void Check();
    // The secure desktop (Ctrl+Alt+Del, the lock screen) has the keyboard: the program cannot
    // open the input desktop.
    static bool SecureDesktopTakesTheKeys();
    void SendProbe();
    void InstallAgain();

    HOOKPROC m_procedure;
    HINSTANCE m_instance;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_ready = nullptr;
    bool m_installed = false;
    // Only the filter's thread touches these.
    int m_eventsSinceCheck = 0;
    bool m_probeSent = false;
    int m_quietLooks = 0;
    KeyboardFocusState m_focus;
};

}  // namespace zr

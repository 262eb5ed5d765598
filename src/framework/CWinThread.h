// The user-interface thread: its main window and its message loop with idle processing. The
// library runs one such thread, the application's (CWinApp derives from this class).
#pragma once

#include "framework/CCmdTarget.h"

namespace zr {

class CException;
class CWnd;

class CWinThread : public CCmdTarget {
public:
    CWinThread() = default;

    virtual BOOL InitInstance() { return FALSE; }
    // The message loop: idle processing while the queue is empty, then each message through
    // PreTranslateMessage and dispatch, until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    // Offers the message to the windows from its own up to the main window, then to the main
    // window for a message of another top-level window; true keeps it from being dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Retrieves and dispatches one message; false at WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work, by pass: the first updates the command states of the main window and the
    // other top-level windows (and runs their delayed layouts), the second forgets the
    // temporary window objects. True while more idle work is wanted.
    virtual BOOL OnIdle(LONG count);
    // Messages that do not restart idle processing (mouse moves that move nothing, timers of
    // blinking carets and the like).
    virtual BOOL IsIdleMessage(const MSG* msg);
    // Returns the exit code: the code of the WM_QUIT that ended the loop.
    virtual int ExitInstance();
    // A class-library exception escaped a message handler: reports it and gives the message's
    // answer (-1 for WM_CREATE, so that the creation fails; 0 otherwise).
    virtual LRESULT ProcessWndProcException(CException& exception, const MSG* msg);

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};  // the message being handled by the loop

    inline static const CRuntimeClass runtimeClass{"CWinThread", &CCmdTarget::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

private:
    MSG m_lastMouseMove{};
};

// The running user-interface thread (the application), or null.
CWinThread* AfxGetThread();
// The main window of the running application, or null.
CWnd* AfxGetMainWnd();
// The answer to a message whose handler threw: the thread's ProcessWndProcException, or the
// default when no application runs.
LRESULT AfxProcessWndProcException(CException& exception, const MSG& msg);

}  // namespace zr

// The library's state. Per thread: the handle map, the window being created and the message
// being handled. Per process: the running application, the control-container manager and the
// count of objects that keep the application alive. A test checks and resets both
// (AfxResetState), so that nothing survives from one test to the next.
#pragma once

#include <atomic>

#include "framework/CHandleMap.h"
#include "platform/Types.h"

namespace zr {

class COccManager;
class CWinApp;
class CWnd;

struct AFX_THREAD_STATE {
    CHandleMap m_handleMap;
    // The window object whose window is being made: the first message to the new window
    // attaches it, so that the object sees every message from the very first.
    CWnd* m_pWndInit = nullptr;
    // The message whose handler runs now; Default() hands it to the default processing.
    MSG m_lastSentMsg{};
};

struct AFX_MODULE_STATE {
    // Read by the timer thread too (the process watch reaches the application).
    std::atomic<CWinApp*> m_pCurrentWinApp{nullptr};
    COccManager* m_pOccManager = nullptr;  // installed by AfxEnableControlContainer
    LONG m_nObjectCount = 0;               // AfxOleLockApp / AfxOleUnlockApp
};

AFX_THREAD_STATE& AfxGetThreadState();
AFX_MODULE_STATE& AfxGetModuleState();

// True when nothing of the library is left: no window objects in this thread's map, no
// application, no installed control manager, no application locks.
bool AfxStateIsClean();
// Forgets everything (for tests that must not leak into the next one).
void AfxResetState();

// The application's lock count: objects that keep it running (documents, automation clients).
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();

}  // namespace zr

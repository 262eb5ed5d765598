#include "framework/AfxState.h"

namespace zr {

AFX_THREAD_STATE& AfxGetThreadState() {
    thread_local AFX_THREAD_STATE state;
    return state;
}

AFX_MODULE_STATE& AfxGetModuleState() {
    static AFX_MODULE_STATE state;
    return state;
}

bool AfxStateIsClean() {
    const AFX_THREAD_STATE& thread = AfxGetThreadState();
    const AFX_MODULE_STATE& module = AfxGetModuleState();
    return thread.m_handleMap.PermanentCount() == 0 && thread.m_pWndInit == nullptr &&
           module.m_pCurrentWinApp.load() == nullptr && module.m_pOccManager == nullptr &&
           module.m_nObjectCount == 0;
}

void AfxResetState() {
    AFX_THREAD_STATE& thread = AfxGetThreadState();
    thread.m_handleMap.Clear();
    thread.m_pWndInit = nullptr;
    thread.m_lastSentMsg = MSG{};
    AFX_MODULE_STATE& module = AfxGetModuleState();
    module.m_pCurrentWinApp = nullptr;
    module.m_pOccManager = nullptr;
    module.m_nObjectCount = 0;
}

void AfxOleLockApp() {
    ++AfxGetModuleState().m_nObjectCount;
}

void AfxOleUnlockApp() {
    LONG& count = AfxGetModuleState().m_nObjectCount;
    if (count > 0) {
        --count;
    }
}

BOOL AfxOleCanExitApp() {
    return AfxGetModuleState().m_nObjectCount == 0 ? TRUE : FALSE;
}

}  // namespace zr

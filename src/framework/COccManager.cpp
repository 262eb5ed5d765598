#include "framework/COccManager.h"

#include "framework/AfxState.h"
#include "framework/COleControlContainer.h"
#include "framework/COleControlSite.h"

namespace zr {

COccManager::~COccManager() {
    AFX_MODULE_STATE& state = AfxGetModuleState();
    if (state.m_pOccManager == this) {
        state.m_pOccManager = nullptr;
    }
}

COleControlContainer* COccManager::CreateContainer(CWnd& wnd) {
    return new COleControlContainer(wnd);
}

COleControlSite* COccManager::CreateSite(COleControlContainer& container) {
    return new COleControlSite(container);
}

void AfxEnableControlContainer(COccManager* manager) {
    // The library's own manager keeps no state: one object serves every desktop.
    static COccManager libraryManager;
    AfxGetModuleState().m_pOccManager = manager != nullptr ? manager : &libraryManager;
}

COccManager* AfxGetOccManager() {
    return AfxGetModuleState().m_pOccManager;
}

}  // namespace zr

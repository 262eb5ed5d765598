// The control-container manager: makes the containers and sites through which windows host
// controls. AfxEnableControlContainer installs one (the library's own by default); a program
// installs a manager of its own to give its controls its own sites.
#pragma once

namespace zr {

class COleControlContainer;
class COleControlSite;
class CWnd;

class COccManager {
public:
    COccManager() = default;
    // A manager that goes while installed is uninstalled, so no window uses it afterwards.
    virtual ~COccManager();
    COccManager(const COccManager&) = delete;
    COccManager& operator=(const COccManager&) = delete;

    virtual COleControlContainer* CreateContainer(CWnd& wnd);
    virtual COleControlSite* CreateSite(COleControlContainer& container);
};

// Lets windows host controls, through `manager` (the library's own when null). The caller
// keeps its manager alive while it is installed.
void AfxEnableControlContainer(COccManager* manager = nullptr);
// The installed manager, or null when hosting is not enabled.
COccManager* AfxGetOccManager();

}  // namespace zr

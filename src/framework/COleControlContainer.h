// The controls hosted in one window: their sites, which the window owns through this container
// and which go with it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Types.h"

namespace zr {

class COleControlSite;
class CWnd;

class COleControlContainer {
public:
    explicit COleControlContainer(CWnd& wnd);
    virtual ~COleControlContainer();
    COleControlContainer(const COleControlContainer&) = delete;
    COleControlContainer& operator=(const COleControlContainer&) = delete;

    // Creates the control of class `clsid` in a new site, as `control`'s window.
    BOOL CreateControl(CWnd* control, const CLSID& clsid, LPCSTR windowName, DWORD style,
                       const RECT& rect, UINT id);
    COleControlSite* FindItem(UINT id) const;

    CWnd& m_wnd;  // the hosting window

private:
    std::vector<std::unique_ptr<COleControlSite>> m_sites;
};

}  // namespace zr

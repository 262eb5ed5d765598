// The control-container manager of the browser view: it gives the engine control the system's
// own site, and remembers the last site it made, through which the view reaches its site.
#pragma once

#include "framework/COccManager.h"

namespace zr {

class CHtmlControlSite;

class CHtmlOccManager : public COccManager {
public:
    COleControlSite* CreateSite(COleControlContainer& container) override;

    // The site made last, or null; the container that holds it owns it.
    CHtmlControlSite* GetSite() const { return m_pSite; }

private:
    CHtmlControlSite* m_pSite = nullptr;
};

}  // namespace zr

// The control-container manager of the browser view: it gives the view's engine control the
// system's own site, and remembers it, through which the view reaches its site. It is installed
// for the whole program, so every other window that hosts a control (the pop-ups, the frame)
// gets the class library's own site from it, without the view's host answers.
#pragma once

#include "framework/COccManager.h"

namespace zr {

class CHtmlControlSite;
class CWnd;

class CHtmlOccManager : public COccManager {
public:
    explicit CHtmlOccManager(const CWnd& view) : m_view(view) {}

    COleControlSite* CreateSite(COleControlContainer& container) override;

    // The view's site, or null before it is made; the container that holds it owns it.
    CHtmlControlSite* GetSite() const { return m_pSite; }

private:
    const CWnd& m_view;
    CHtmlControlSite* m_pSite = nullptr;
};

}  // namespace zr

#include "framework/COleControlContainer.h"

#include "framework/COccManager.h"
#include "framework/COleControlSite.h"
#include "framework/CWnd.h"

namespace zr {

COleControlContainer::COleControlContainer(CWnd& wnd) : m_wnd(wnd) {}

COleControlContainer::~COleControlContainer() = default;

BOOL COleControlContainer::CreateControl(CWnd* control, const CLSID& clsid, LPCSTR windowName,
                                         DWORD style, const RECT& rect, UINT id) {
    COccManager* manager = AfxGetOccManager();
    if (manager == nullptr) {
        return FALSE;
    }
    std::unique_ptr<COleControlSite> site(manager->CreateSite(*this));
    if (site == nullptr || !site->CreateControl(control, clsid, windowName, style, rect, id)) {
        return FALSE;
    }
    m_sites.push_back(std::move(site));
    return TRUE;
}

COleControlSite* COleControlContainer::FindItem(UINT id) const {
    for (const auto& site : m_sites) {
        if (site->m_nID == id) {
            return site.get();
        }
    }
    return nullptr;
}

}  // namespace zr

#include "browser/HtmlOccManager.h"

#include "browser/HtmlControlSite.h"
#include "framework/COleControlContainer.h"

namespace zr {

COleControlSite* CHtmlOccManager::CreateSite(COleControlContainer& container) {
    if (&container.m_wnd != &m_view) {
        return COccManager::CreateSite(container);
    }
    m_pSite = new CHtmlControlSite(container);
    return m_pSite;
}

}  // namespace zr

#include "browser/HtmlOccManager.h"

#include "browser/HtmlControlSite.h"

namespace zr {

COleControlSite* CHtmlOccManager::CreateSite(COleControlContainer& container) {
    m_pSite = new CHtmlControlSite(container);
    return m_pSite;
}

}  // namespace zr

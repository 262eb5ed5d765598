// CWnd's part in hosting controls: creating one through the installed manager, and the
// hosting window's answer to ambient properties.
#include "framework/CException.h"
#include "framework/COccManager.h"
#include "framework/COleControlContainer.h"
#include "framework/COleControlSite.h"
#include "framework/CWnd.h"

namespace zr {

BOOL CWnd::CreateControl(const CLSID& clsid, LPCSTR windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id) {
    COccManager* manager = AfxGetOccManager();
    if (manager == nullptr || parent == nullptr || parent->m_hWnd == nullptr) {
        return FALSE;
    }
    if (parent->m_pCtrlCont == nullptr) {
        parent->m_pCtrlCont.reset(manager->CreateContainer(*parent));
    }
    return parent->m_pCtrlCont->CreateControl(this, clsid, windowName, style, rect, id);
}

engine::Dispatch* CWnd::GetControlUnknown() const {
    return m_pCtrlSite != nullptr ? m_pCtrlSite->GetBrowser() : nullptr;
}

void CWnd::InvokeHelper(engine::DISPID id, WORD flags, std::span<const engine::Variant> arguments,
                        engine::Variant* result) {
    engine::Dispatch* control = GetControlUnknown();
    if (control == nullptr) {
        AfxThrowOleException(E_FAIL);
    }
    const HRESULT hr = control->Invoke(id, 0, flags, arguments, result);
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
}

BOOL CWnd::OnAmbientProperty(COleControlSite* /*site*/, engine::DISPID /*id*/,
                             engine::Variant* /*value*/) {
    return FALSE;
}

}  // namespace zr

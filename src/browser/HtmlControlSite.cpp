#include "browser/HtmlControlSite.h"

#include "app/ASBApp.h"
#include "bridge/ScriptBridge.h"
#include "browser/ScriptConsole.h"
#include "framework/COleControlContainer.h"
#include "framework/CWnd.h"

namespace zr {

CHtmlControlSite::CHtmlControlSite(COleControlContainer& container) : COleControlSite(container) {}

HRESULT CHtmlControlSite::GetHostInfo(engine::DOCHOSTUIINFO* info) {
    info->dwFlags = m_dwHostFlags;
    info->dwDoubleClick = m_dwDoubleClick;
    return S_OK;
}

HRESULT CHtmlControlSite::ShowContextMenu(DWORD /*menuId*/, const POINT& screenPoint) {
    if (!m_bCustomContextMenu) {
        return E_NOTIMPL;
    }
    const LPARAM point =
        MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y));
    SendMessageA(m_container.m_wnd.m_hWnd, WM_CONTEXTMENU, 0, point);
    return S_OK;
}

HRESULT CHtmlControlSite::GetExternal(std::shared_ptr<engine::Dispatch>* external) {
    CASBApp* app = CASBApp::Current();
    if (app == nullptr || app->external == nullptr) {
        return E_NOTIMPL;
    }
    *external = app->external->GetIDispatch();
    return *external != nullptr ? S_OK : E_NOTIMPL;
}

HRESULT CHtmlControlSite::TranslateAccelerator(const MSG& /*message*/) {
    return S_FALSE;
}

HRESULT CHtmlControlSite::EnableModeless(BOOL /*enable*/) {
    return E_NOTIMPL;
}

HRESULT CHtmlControlSite::OnDocWindowActivate(BOOL /*activate*/) {
    return E_NOTIMPL;
}

HRESULT CHtmlControlSite::OnFrameWindowActivate(BOOL /*activate*/) {
    return E_NOTIMPL;
}

HRESULT CHtmlControlSite::GetOptionKeyPath(std::u16string* key) {
    key->clear();
    return S_FALSE;
}

HRESULT CHtmlControlSite::TranslateUrl(std::u16string_view /*url*/,
                                       std::u16string* /*translated*/) {
    return E_NOTIMPL;
}

HRESULT CHtmlControlSite::ShowMessage(HWND /*window*/, std::u16string_view /*text*/,
                                      std::u16string_view /*caption*/, DWORD /*type*/,
                                      LRESULT* /*result*/) {
    return S_FALSE;
}

HRESULT CHtmlControlSite::ShowHelp(HWND /*window*/, std::u16string_view /*helpFile*/,
                                   UINT /*command*/, DWORD /*data*/, const POINT& /*point*/) {
    return S_FALSE;
}

HRESULT CHtmlControlSite::Exec(const GUID* group, DWORD commandId, DWORD /*options*/,
                               const engine::Variant* input, engine::Variant* output) {
    if (group == nullptr || !(*group == engine::CGID_DocHostCommandHandler)) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    if (commandId != engine::OLECMDID_SHOWSCRIPTERROR) {
        return OLECMDERR_E_NOTSUPPORTED;
    }
    const ScriptErrorReport report = ReadScriptError(input);
    if (CASBApp* app = CASBApp::Current()) {
        app->WriteLog(ScriptErrorLine(report), LogStamp::UtcTime);
    }
    if (output != nullptr) {
        *output = engine::Variant::Bool(true);
    }
    return report.urlReadResult;
}

}  // namespace zr

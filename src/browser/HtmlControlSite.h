// The site of the browser view's engine control: the system's answers to the engine's host
// questions (its flags, window.external, the context menu, its own boxes, script errors).
#pragma once

#include "engine/ControlSite.h"
#include "framework/COleControlSite.h"

namespace zr {

class CHtmlControlSite : public COleControlSite,
                         public engine::DocHostUIHandler,
                         public engine::DocHostShowUI,
                         public engine::OleCommandTarget {
public:
    explicit CHtmlControlSite(COleControlContainer& container);

    DWORD m_dwHostFlags = 0;                                  // DOCHOSTUIFLAG bits
    DWORD m_dwDoubleClick = engine::DOCHOSTUIDBLCLK_DEFAULT;  // always the default
    bool m_bCustomContextMenu = false;                        // suppress the engine's menu

    // engine::ControlSite
    engine::DocHostUIHandler* docHostUIHandler() override { return this; }
    engine::DocHostShowUI* docHostShowUI() override { return this; }
    engine::OleCommandTarget* commandTarget() override { return this; }

    // engine::DocHostUIHandler
    HRESULT GetHostInfo(engine::DOCHOSTUIINFO* info) override;
    // With the override on, the hosting view gets WM_CONTEXTMENU and the engine shows nothing.
    HRESULT ShowContextMenu(DWORD menuId, const POINT& screenPoint) override;
    // The application's external object; E_NOTIMPL without an application object.
    HRESULT GetExternal(std::shared_ptr<engine::Dispatch>* external) override;
    HRESULT TranslateAccelerator(const MSG& message) override;
    HRESULT ShowUI() override { return S_OK; }
    HRESULT HideUI() override { return S_OK; }
    HRESULT UpdateUI() override { return S_OK; }
    HRESULT EnableModeless(BOOL enable) override;
    HRESULT OnDocWindowActivate(BOOL activate) override;
    HRESULT OnFrameWindowActivate(BOOL activate) override;
    HRESULT GetOptionKeyPath(std::u16string* key) override;
    HRESULT TranslateUrl(std::u16string_view url, std::u16string* translated) override;

    // engine::DocHostShowUI: the engine shows its own boxes.
    HRESULT ShowMessage(HWND window, std::u16string_view text, std::u16string_view caption,
                        DWORD type, LRESULT* result) override;
    HRESULT ShowHelp(HWND window, std::u16string_view helpFile, UINT command, DWORD data,
                     const POINT& point) override;

    // engine::OleCommandTarget: only the script-error command of the host's group; it logs
    // the error and lets the page's scripts go on.
    HRESULT Exec(const GUID* group, DWORD commandId, DWORD options, const engine::Variant* input,
                 engine::Variant* output) override;
};

}  // namespace zr

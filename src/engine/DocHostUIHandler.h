// The host's answers to the control's user-interface questions: its flags, its external object
// for page scripts, its own context menu, its keyboard shortcuts.
#pragma once

#include <memory>
#include <string>

#include "engine/Dispatch.h"
#include "platform/Types.h"

namespace zr::engine {

struct DOCHOSTUIINFO {
    ULONG cbSize;
    DWORD dwFlags;
    DWORD dwDoubleClick;
};

inline constexpr DWORD DOCHOSTUIFLAG_DIALOG = 0x00000001;
inline constexpr DWORD DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x00000002;
inline constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x00000004;
inline constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x00000008;
inline constexpr DWORD DOCHOSTUIFLAG_DISABLE_SCRIPT_INACTIVE = 0x00000010;
inline constexpr DWORD DOCHOSTUIFLAG_OPENNEWWIN = 0x00000020;
inline constexpr DWORD DOCHOSTUIFLAG_FLAT_SCROLLBAR = 0x00000080;
inline constexpr DWORD DOCHOSTUIFLAG_THEME = 0x00040000;

inline constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;
inline constexpr DWORD DOCHOSTUIDBLCLK_SHOWPROPERTIES = 1;
inline constexpr DWORD DOCHOSTUIDBLCLK_SHOWCODE = 2;

// Context-menu kinds passed to ShowContextMenu.
inline constexpr DWORD CONTEXT_MENU_DEFAULT = 0;
inline constexpr DWORD CONTEXT_MENU_CONTROL = 2;
inline constexpr DWORD CONTEXT_MENU_TEXTSELECT = 4;
inline constexpr DWORD CONTEXT_MENU_ANCHOR = 5;

class DocHostUIHandler {
public:
    virtual ~DocHostUIHandler() = default;

    virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
    // S_OK: the host showed its own menu (or none) and the engine shows nothing.
    virtual HRESULT ShowContextMenu(DWORD menuId, const POINT& screenPoint) = 0;
    // The host's object that page scripts reach as window.external; E_NOTIMPL when there is
    // none.
    virtual HRESULT GetExternal(std::shared_ptr<Dispatch>* external) = 0;
    // S_OK: the host handled the key and the engine ignores it; S_FALSE: the engine handles it.
    virtual HRESULT TranslateAccelerator(const MSG& message) = 0;
    // Called when the engine takes the focus (S_OK: the engine shows no menus or toolbars).
    virtual HRESULT ShowUI() = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(BOOL enable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
    // The registry key under which the engine reads its options; S_FALSE and an empty key for
    // the defaults.
    virtual HRESULT GetOptionKeyPath(std::u16string* key) = 0;
    // S_OK with `translated` set to replace an address before the engine goes there.
    virtual HRESULT TranslateUrl(std::u16string_view url, std::u16string* translated) = 0;
};

}  // namespace zr::engine

// The control's window on the desktop: a child of the host's window whose input (keys, clicks)
// and size go to the page.
#pragma once

#include <string_view>

#include "platform/Types.h"

namespace zr::engine::chromium {

class ChromiumBrowser;

class ControlWindow {
public:
    static constexpr const char* kClassName = "ZrChromiumBrowser";

    // Creates the window (registering its class once per desktop); null on failure.
    static HWND Create(HWND parent, const RECT& rect, DWORD style, UINT controlId);
    // From now on the window's messages go to `browser` (null: to default processing only).
    static void Attach(HWND window, ChromiumBrowser* browser);
    // A box of the engine, owned by the control's top-level window; the button pressed.
    static int ShowEngineBox(HWND window, std::u16string_view text, std::u16string_view caption,
                             UINT type);
};

}  // namespace zr::engine::chromium

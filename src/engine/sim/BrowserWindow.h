// The control's window on the simulated desktop: a child of the host's window that takes the
// focus and the keyboard, answers right clicks and hands out its document to the
// accessibility library.
#pragma once

#include "platform/Types.h"

namespace zr::engine::sim {

class SimBrowser;

class BrowserWindow {
public:
    // The class of the control's own window.
    static constexpr const char* kClassName = "ZrSimBrowser";
    // The class under which another program's browser shows its document.
    static constexpr const char* kDocumentClassName = "Internet Explorer_Server";

    // Creates the window (registering its class once per desktop); null on failure.
    static HWND Create(const char* className, HWND parent, const RECT& rect, DWORD style,
                       UINT controlId);
    // From now on the window's messages go to `browser` (null: to default processing only).
    static void Attach(HWND window, SimBrowser* browser);
};

}  // namespace zr::engine::sim

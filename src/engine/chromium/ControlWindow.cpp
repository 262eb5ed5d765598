/*
 * Creates the control's child window with the engine's window procedure for ChromiumBrowser,
 * stores a browser pointer in a window's user data, and shows message boxes owned by the first
 * ancestor that is not a child window.
 */
#include "engine/chromium/ControlWindow.h"

#include "engine/EngineWindowClass.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::chromium {

HWND ControlWindow::Create(HWND parent, const RECT& rect, DWORD style, UINT controlId) {
    return CreateEngineWindow(kClassName, &EngineWindowProcedure<ChromiumBrowser>, parent, rect,
                              style, controlId);
}

void ControlWindow::Attach(HWND window, ChromiumBrowser* browser) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(browser));
}

int ControlWindow::ShowEngineBox(HWND window, std::u16string_view text, std::u16string_view caption,
                                 UINT type) {
    HWND owner = window;
    // Climbs parents while the window has WS_CHILD; a null window, or a chain that ends in null,
    // leaves the box without an owner.
    while (owner != nullptr && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) != 0) {
        owner = GetParent(owner);
    }
    // MessageBoxA takes narrow text, so both strings are converted first and kept alive across the
    // call.
    const std::string narrowText = WideToAnsi(text);
    const std::string narrowCaption = WideToAnsi(caption);
    return MessageBoxA(owner, narrowText.c_str(), narrowCaption.c_str(), type);
}

}  // namespace zr::engine::chromium

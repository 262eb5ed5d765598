// The engines' window classes (both engines on the simulated desktop), registered on the current
// desktop the first time one of its windows is made there, and the window procedure that hands
// each message to the browser object attached to the window.
#pragma once

#include "platform/User.h"

namespace zr::engine {

void RegisterEngineWindowClass(const char* className, WNDPROC procedure, HCURSOR cursor = nullptr);

// Registers the class once (with the arrow cursor) and creates a child window of it; null on
// failure.
HWND CreateEngineWindow(const char* className, WNDPROC procedure, HWND parent, const RECT& rect,
                        DWORD style, UINT controlId);

// The browser attached to the window (GWLP_USERDATA) answers first; the rest is the default's.
template <class Browser>
LRESULT EngineWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* browser = reinterpret_cast<Browser*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (browser != nullptr) {
        LRESULT result = 0;
        if (browser->OnWindowMessage(message, wParam, lParam, &result)) {
            return result;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace zr::engine

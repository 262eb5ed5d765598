#include "engine/sim/BrowserWindow.h"

#include "engine/EngineWindowClass.h"
#include "engine/sim/SimBrowser.h"
#include "platform/User.h"

namespace zr::engine::sim {
namespace {

LRESULT BrowserWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* browser = reinterpret_cast<SimBrowser*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (browser != nullptr) {
        LRESULT result = 0;
        if (browser->OnWindowMessage(message, wParam, lParam, &result)) {
            return result;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND BrowserWindow::Create(const char* className, HWND parent, const RECT& rect, DWORD style,
                           UINT controlId) {
    RegisterEngineWindowClass(className, &BrowserWindowProcedure, LoadCursorA(nullptr, IDC_ARROW));
    return CreateWindowExA(0, className, "", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr,
                           nullptr);
}

void BrowserWindow::Attach(HWND window, SimBrowser* browser) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(browser));
}

}  // namespace zr::engine::sim

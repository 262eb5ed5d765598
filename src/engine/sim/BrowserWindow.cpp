#include "engine/sim/BrowserWindow.h"

#include "engine/EngineWindowClass.h"
#include "engine/sim/SimBrowser.h"
#include "platform/User.h"

namespace zr::engine::sim {

HWND BrowserWindow::Create(const char* className, HWND parent, const RECT& rect, DWORD style,
                           UINT controlId) {
    return CreateEngineWindow(className, &EngineWindowProcedure<SimBrowser>, parent, rect, style,
                              controlId);
}

void BrowserWindow::Attach(HWND window, SimBrowser* browser) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(browser));
}

}  // namespace zr::engine::sim

#include "platform/sim/PaintSession.h"

#include "platform/sim/Desktop.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Painting.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {

HDC BeginPainting(Desktop& desktop, HWND hwnd, PAINTSTRUCT& paint) {
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    const RECT area = window->updatePending ? window->updateRect : RECT{};
    const bool erase = window->eraseNeeded;
    // Validated first, so that painting the background cannot ask for another WM_PAINT.
    ValidateWindow(desktop, hwnd);
    desktop.drawings().Repaint(hwnd, area);
    const HDC dc = desktop.deviceContexts().Create(ContextKind::Paint, hwnd);
    paint = PAINTSTRUCT{};
    paint.hdc = dc;
    paint.rcPaint = area;
    // fErase asks the program to erase: when the background was to be erased and
    // WM_ERASEBKGND left it.
    if (erase) {
        const LRESULT erased =
            desktop.messages().Deliver(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, kSent);
        paint.fErase = erased == 0 ? TRUE : FALSE;
    }
    return dc;
}

bool EndPainting(Desktop& desktop, HWND hwnd, HDC dc) {
    const DeviceContext* context = desktop.deviceContexts().Find(dc);
    if (context == nullptr || context->kind != ContextKind::Paint || context->window != hwnd) {
        return false;
    }
    return desktop.deviceContexts().Release(dc);
}

}  // namespace zr::sim

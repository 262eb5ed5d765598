#include "platform/sim/BuiltinControls.h"

#include "platform/Input.h"
#include "platform/sim/Activation.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Dialogs.h"
#include "platform/sim/Messages.h"
#include "platform/sim/PaintSession.h"
#include "platform/sim/ProgressControl.h"
#include "platform/sim/Threads.h"
#include "platform/sim/ToolbarControl.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

// The button keeps whether it is pressed in its first extra byte.
constexpr int kButtonExtra = 8;

unsigned char& Pressed(Window& window) {
    return window.extra[0];
}

void NotifyClicked(Desktop& desktop, const Window& button) {
    desktop.messages().Send(button.parent, WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(button.id), BN_CLICKED),
                            reinterpret_cast<LPARAM>(button.handle));
}

// An owner-drawn button paints nothing itself: inside its paint it asks its parent to draw the
// whole item (WM_DRAWITEM), on the paint context, over its client area.
void RequestOwnerDrawing(Desktop& desktop, Window& button) {
    const HWND hwnd = button.handle;
    PAINTSTRUCT paint{};
    const HDC dc = BeginPainting(desktop, hwnd, paint);
    if (dc == nullptr) {
        return;
    }
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(button.id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (button.style & WS_DISABLED) != 0 ? ODS_DISABLED : 0;
    if (Pressed(button)) {
        item.itemState |= ODS_SELECTED;
    }
    if (desktop.threads().Current().focus == hwnd) {
        item.itemState |= ODS_FOCUS;
    }
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = {0, 0, button.client.right - button.client.left,
                   button.client.bottom - button.client.top};
    desktop.messages().Send(button.parent, WM_DRAWITEM, static_cast<WPARAM>(button.id),
                            reinterpret_cast<LPARAM>(&item));
    EndPainting(desktop, hwnd, dc);
}

}  // namespace

LRESULT ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Current();
    Window* button = desktop.tree().Find(hwnd);
    if (button == nullptr || button->extra.size() < kButtonExtra) {
        return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
    const DWORD type = button->style & BS_TYPEMASK;
    switch (message) {
        case WM_GETDLGCODE:
            if (type == BS_DEFPUSHBUTTON) {
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            }
            return type == BS_PUSHBUTTON ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : DLGC_BUTTON;
        case WM_LBUTTONDOWN:
            Pressed(*button) = true;
            desktop.activation().SetFocus(hwnd);
            return 0;
        case WM_LBUTTONUP:
            if (Pressed(*button)) {
                Pressed(*button) = false;
                NotifyClicked(desktop, *button);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                Pressed(*button) = true;
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && Pressed(*button)) {
                Pressed(*button) = false;
                NotifyClicked(desktop, *button);
            }
            return 0;
        case BM_CLICK:
            NotifyClicked(desktop, *button);
            return 0;
        case BM_SETSTYLE:
            button->style =
                (button->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
            return 0;
        case WM_KILLFOCUS:
            Pressed(*button) = false;
            return 0;
        case WM_PAINT:
            if (type == BS_OWNERDRAW) {
                RequestOwnerDrawing(desktop, *button);
                return 0;
            }
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
        default:
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
}

LRESULT StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Current();
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
}

LRESULT DesktopProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultWindowProc(Desktop::Current(), hwnd, message, wParam, lParam);
}

void RegisterBuiltinClasses(ClassRegistry& classes) {
    classes.RegisterSystem("#32769", DesktopProcedure, 0, 0);
    classes.RegisterSystem("#32770", Dialogs::DialogProcedure, DLGWINDOWEXTRA, 0);
    classes.RegisterSystem("BUTTON", ButtonProcedure, kButtonExtra, 0);
    classes.RegisterSystem("STATIC", StaticProcedure, 0, 0);
    classes.RegisterSystem(TOOLBARCLASSNAMEA, ToolbarProcedure, 0, 0);
    classes.RegisterSystem(PROGRESS_CLASSA, ProgressProcedure, kProgressExtra, 0);
}

}  // namespace zr::sim

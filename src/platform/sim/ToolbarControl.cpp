#include "platform/sim/ToolbarControl.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/DrawingOperations.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/ImageLists.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Painting.h"
#include "platform/sim/ToolbarPainting.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

// Bitmaps added with TB_ADDBITMAP show through where they have the classic button face.
constexpr COLORREF kBitmapBackground = RGB(192, 192, 192);
// Room above and below the buttons of a toolbar that sizes itself.
constexpr int kAutoSizePadding = 2;

POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void Invalidate(Desktop& desktop, HWND hwnd) {
    InvalidateWindow(desktop, hwnd, nullptr, true, false);
}

// TB_ADDBITMAP: the bitmap resource (or, without a module, the bitmap handle) cut into images
// of the bitmap size, added to the control's own list. The first new index, or -1.
LRESULT AddBitmap(Desktop& desktop, HWND hwnd, Toolbar& toolbar, const TBADDBITMAP* add) {
    // Only the program's image has bitmaps (the common controls' standard images, module -1,
    // are not kept here).
    if (add == nullptr ||
        (add->hInst != nullptr && add->hInst != desktop.machine().modules().ProgramModule())) {
        return -1;
    }
    GdiObjects& objects = desktop.gdiObjects();
    HGDIOBJ loaded = nullptr;
    const BitmapObject* bitmap = nullptr;
    if (add->hInst != nullptr) {
        DWORD error = 0;
        loaded =
            objects.LoadResourceBitmap(static_cast<std::uint32_t>(add->nID), true, 0, 0, error);
        bitmap = objects.FindBitmap(loaded);
    } else {
        bitmap = objects.FindBitmap(reinterpret_cast<HGDIOBJ>(add->nID));
    }
    if (bitmap == nullptr) {
        return -1;
    }
    if (toolbar.bitmapImages == nullptr) {
        toolbar.bitmapImages = desktop.imageLists().Create(
            toolbar.bitmapSize.cx, toolbar.bitmapSize.cy, ILC_COLOR24 | ILC_MASK, 4, 4);
    }
    const int first =
        desktop.imageLists().AddMasked(toolbar.bitmapImages, *bitmap, kBitmapBackground);
    if (loaded != nullptr) {
        DWORD error = 0;
        objects.Delete(loaded, error);
    }
    Invalidate(desktop, hwnd);
    return first;
}

LRESULT AddButtons(Desktop& desktop, HWND hwnd, Toolbar& toolbar, WPARAM count, LPARAM lParam) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(lParam);
    if (bytes == nullptr) {
        return FALSE;
    }
    const std::size_t size = std::min<std::size_t>(toolbar.buttonStructSize, sizeof(TBBUTTON));
    for (WPARAM i = 0; i < count; ++i) {
        TBBUTTON given{};
        std::memcpy(&given, bytes + i * toolbar.buttonStructSize, size);
        toolbar.buttons.push_back({given.iBitmap, given.idCommand, given.fsState, given.fsStyle,
                                   given.dwData, given.iString});
    }
    Invalidate(desktop, hwnd);
    return TRUE;
}

// TB_ENABLEBUTTON, TB_CHECKBUTTON, TB_PRESSBUTTON, TB_HIDEBUTTON: one state bit on or off.
LRESULT SetStateBit(Desktop& desktop, HWND hwnd, Toolbar& toolbar, WPARAM command, BYTE bit,
                    bool on) {
    const int index = toolbar.IndexOf(static_cast<int>(command));
    if (index < 0) {
        return FALSE;
    }
    ToolbarButton& button = toolbar.buttons[static_cast<std::size_t>(index)];
    const BYTE before = button.state;
    button.state =
        on ? static_cast<BYTE>(button.state | bit) : static_cast<BYTE>(button.state & ~bit);
    if (bit == TBSTATE_ENABLED && !on && toolbar.pressedIndex == index) {
        button.state = static_cast<BYTE>(button.state & ~TBSTATE_PRESSED);
        toolbar.pressedIndex = -1;
    }
    if (button.state != before) {
        Invalidate(desktop, hwnd);
    }
    return TRUE;
}

LRESULT QueryStateBit(const Toolbar& toolbar, WPARAM command, BYTE bit) {
    const int index = toolbar.IndexOf(static_cast<int>(command));
    return index >= 0 && (toolbar.buttons[static_cast<std::size_t>(index)].state & bit) ? TRUE
                                                                                        : FALSE;
}

LRESULT SwapList(Desktop& desktop, HWND hwnd, HIMAGELIST& slot, LPARAM lParam) {
    const HIMAGELIST previous = slot;
    slot = reinterpret_cast<HIMAGELIST>(lParam);
    Invalidate(desktop, hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

// TB_AUTOSIZE: a toolbar that sizes itself takes its parent's width and its buttons' height,
// at the parent's top unless it places itself.
void AutoSize(Desktop& desktop, HWND hwnd, const Toolbar& toolbar) {
    const Window* window = desktop.tree().Find(hwnd);
    const Window* parent = window != nullptr ? desktop.tree().Find(window->parent) : nullptr;
    if (window == nullptr || parent == nullptr || (window->style & CCS_NORESIZE)) {
        return;
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (window->style & CCS_NOPARENTALIGN) {
        flags |= SWP_NOMOVE;
    }
    desktop.positions().SetPosition({hwnd, nullptr, 0, 0,
                                     parent->client.right - parent->client.left,
                                     toolbar.buttonSize.cy + 2 * kAutoSizePadding, flags});
}

void ButtonDown(Desktop& desktop, HWND hwnd, Toolbar& toolbar, POINT point) {
    const int index = ToolbarButtonAt(toolbar, point);
    if (index < 0) {
        return;  // a disabled button, a separator or no button: the click does nothing
    }
    toolbar.pressedIndex = index;
    ToolbarButton& button = toolbar.buttons[static_cast<std::size_t>(index)];
    button.state = static_cast<BYTE>(button.state | TBSTATE_PRESSED);
    Invalidate(desktop, hwnd);
}

void ButtonUp(Desktop& desktop, HWND hwnd, Toolbar& toolbar, POINT point) {
    const int index = toolbar.pressedIndex;
    if (index < 0 || index >= static_cast<int>(toolbar.buttons.size())) {
        return;
    }
    toolbar.pressedIndex = -1;
    ToolbarButton& button = toolbar.buttons[static_cast<std::size_t>(index)];
    button.state = static_cast<BYTE>(button.state & ~TBSTATE_PRESSED);
    Invalidate(desktop, hwnd);
    // Released over the button it went down on, and still enabled: a click.
    if (ToolbarButtonAt(toolbar, point) != index) {
        return;
    }
    const Window* window = desktop.tree().Find(hwnd);
    if (window != nullptr && window->parent != nullptr) {
        desktop.messages().Send(window->parent, WM_COMMAND,
                                MAKEWPARAM(static_cast<WORD>(button.command), BN_CLICKED),
                                reinterpret_cast<LPARAM>(hwnd));
    }
}

void MouseMove(Desktop& desktop, HWND hwnd, Toolbar& toolbar, POINT point) {
    const int hot = ToolbarButtonAt(toolbar, point);
    if (hot != toolbar.hotIndex) {
        toolbar.hotIndex = hot;
        Invalidate(desktop, hwnd);
    }
}

LRESULT ToolbarMessage(Desktop& desktop, HWND hwnd, Toolbar& toolbar, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    switch (message) {
        case TB_BUTTONSTRUCTSIZE:
            // A size without room for the command and the state would misread every button.
            if (wParam >= offsetof(TBBUTTON, dwData)) {
                toolbar.buttonStructSize = static_cast<UINT>(wParam);
            }
            return 0;
        case TB_SETBITMAPSIZE:
            toolbar.bitmapSize = {LOWORD(lParam), HIWORD(lParam)};
            return TRUE;
        case TB_SETBUTTONSIZE:
            toolbar.buttonSize = {LOWORD(lParam), HIWORD(lParam)};
            Invalidate(desktop, hwnd);
            return TRUE;
        case TB_GETBUTTONSIZE:
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(toolbar.buttonSize.cx),
                                                 static_cast<WORD>(toolbar.buttonSize.cy)));
        case TB_ADDBITMAP:
            return AddBitmap(desktop, hwnd, toolbar, reinterpret_cast<const TBADDBITMAP*>(lParam));
        case TB_ADDBUTTONSA:
            return AddButtons(desktop, hwnd, toolbar, wParam, lParam);
        case TB_DELETEBUTTON:
            if (wParam >= toolbar.buttons.size()) {
                return FALSE;
            }
            toolbar.buttons.erase(toolbar.buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
            toolbar.hotIndex = toolbar.pressedIndex = -1;
            Invalidate(desktop, hwnd);
            return TRUE;
        case TB_BUTTONCOUNT:
            return static_cast<LRESULT>(toolbar.buttons.size());
        case TB_COMMANDTOINDEX:
            return toolbar.IndexOf(static_cast<int>(wParam));
        case TB_GETBUTTON: {
            auto* out = reinterpret_cast<TBBUTTON*>(lParam);
            if (out == nullptr || wParam >= toolbar.buttons.size()) {
                return FALSE;
            }
            const ToolbarButton& button = toolbar.buttons[wParam];
            *out = TBBUTTON{button.image, button.command, button.state, button.style,
                            {},           button.data,    button.text};
            return TRUE;
        }
        case TB_GETITEMRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (out == nullptr || wParam >= toolbar.buttons.size() ||
                (toolbar.buttons[wParam].state & TBSTATE_HIDDEN)) {
                return FALSE;
            }
            *out = ToolbarButtonRects(toolbar)[wParam];
            return TRUE;
        }
        case TB_ENABLEBUTTON:
            return SetStateBit(desktop, hwnd, toolbar, wParam, TBSTATE_ENABLED,
                               LOWORD(lParam) != 0);
        case TB_CHECKBUTTON:
            return SetStateBit(desktop, hwnd, toolbar, wParam, TBSTATE_CHECKED,
                               LOWORD(lParam) != 0);
        case TB_PRESSBUTTON:
            return SetStateBit(desktop, hwnd, toolbar, wParam, TBSTATE_PRESSED,
                               LOWORD(lParam) != 0);
        case TB_HIDEBUTTON:
            return SetStateBit(desktop, hwnd, toolbar, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
        case TB_ISBUTTONENABLED:
            return QueryStateBit(toolbar, wParam, TBSTATE_ENABLED);
        case TB_ISBUTTONHIDDEN:
            return QueryStateBit(toolbar, wParam, TBSTATE_HIDDEN);
        case TB_SETSTATE: {
            const int index = toolbar.IndexOf(static_cast<int>(wParam));
            if (index < 0) {
                return FALSE;
            }
            toolbar.buttons[static_cast<std::size_t>(index)].state =
                static_cast<BYTE>(LOWORD(lParam));
            Invalidate(desktop, hwnd);
            return TRUE;
        }
        case TB_GETSTATE: {
            const int index = toolbar.IndexOf(static_cast<int>(wParam));
            return index < 0 ? -1 : toolbar.buttons[static_cast<std::size_t>(index)].state;
        }
        case TB_SETIMAGELIST: {
            // The list it replaces is the one in use: the bitmaps' own until one is set.
            const HIMAGELIST inUse =
                toolbar.images != nullptr ? toolbar.images : toolbar.bitmapImages;
            SwapList(desktop, hwnd, toolbar.images, lParam);
            return reinterpret_cast<LRESULT>(inUse);
        }
        case TB_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(toolbar.images != nullptr ? toolbar.images
                                                                       : toolbar.bitmapImages);
        case TB_SETHOTIMAGELIST:
            return SwapList(desktop, hwnd, toolbar.hotImages, lParam);
        case TB_GETHOTIMAGELIST:
            return reinterpret_cast<LRESULT>(toolbar.hotImages);
        case TB_SETDISABLEDIMAGELIST:
            return SwapList(desktop, hwnd, toolbar.disabledImages, lParam);
        case TB_GETDISABLEDIMAGELIST:
            return reinterpret_cast<LRESULT>(toolbar.disabledImages);
        case TB_AUTOSIZE:
            AutoSize(desktop, hwnd, toolbar);
            return 0;
        default:
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ToolbarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Current();
    Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr) {
        return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
    }
    Toolbar& toolbar = desktop.toolbars().Of(hwnd);
    switch (message) {
        case WM_PAINT:
            PaintToolbar(desktop, hwnd);
            return 0;
        case WM_ERASEBKGND:
            EraseBackground(desktop, hwnd, reinterpret_cast<HDC>(wParam), FaceBrush());
            return 1;
        case WM_LBUTTONDOWN:
            ButtonDown(desktop, hwnd, toolbar, PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            ButtonUp(desktop, hwnd, toolbar, PointOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            MouseMove(desktop, hwnd, toolbar, PointOf(lParam));
            return 0;
        case TB_SETSTYLE:
            // The control's own styles are the low word; the window's stay as they are.
            window->style = (window->style & 0xFFFF0000U) | (static_cast<DWORD>(lParam) & 0xFFFFU);
            Invalidate(desktop, hwnd);
            return 0;
        case TB_GETSTYLE:
            return static_cast<LRESULT>(window->style);
        case WM_NCDESTROY:
            if (toolbar.bitmapImages != nullptr) {
                desktop.imageLists().Destroy(toolbar.bitmapImages);
            }
            desktop.toolbars().Forget(hwnd);
            return DefaultWindowProc(desktop, hwnd, message, wParam, lParam);
        default:
            return ToolbarMessage(desktop, hwnd, toolbar, message, wParam, lParam);
    }
}

}  // namespace zr::sim

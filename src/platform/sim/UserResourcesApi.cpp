// Menus, accelerators, system metrics, colours, fonts, cursors, icons and images on the simulated
// desktop. LoadStringA belongs with the machine's resources.
#include <cstdint>
#include <cstring>

#include "platform/Gdi.h"
#include "platform/User.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/Machine.h"
#include "platform/sim/Menus.h"
#include "platform/sim/Messages.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr {

using sim::SeamCall;

namespace {

// A resource named by number: an integer resource or "#123".
bool ResourceIdOf(LPCSTR name, std::uint32_t& id) {
    if (name == nullptr) {
        return false;
    }
    if (IS_INTRESOURCE(name)) {
        id = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    if (name[0] != '#' || name[1] == '\0') {
        return false;
    }
    std::uint32_t value = 0;
    for (const char* digit = name + 1; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || value > 0xFFFF) {
            return false;
        }
        value = value * 10 + static_cast<std::uint32_t>(*digit - '0');
    }
    id = value;
    return value <= 0xFFFF;
}

// Why a bitmap cannot come from `instance` (0 when it can, with its number in `id`): only the
// program's image carries bitmaps; without a module the system's own are meant, and the
// desktop has none.
DWORD BitmapModuleError(sim::Desktop& desktop, HINSTANCE instance, LPCSTR name, std::uint32_t& id) {
    if (instance != nullptr && instance != desktop.machine().modules().ProgramModule()) {
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    }
    if (instance == nullptr || !ResourceIdOf(name, id) ||
        desktop.machine().facts().program.missingBitmaps.contains(id)) {
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    }
    return ERROR_SUCCESS;
}

}  // namespace

HMENU LoadMenuA(HINSTANCE /*instance*/, LPCSTR name) {
    SeamCall call("LoadMenuA");
    DWORD error = 0;
    const HMENU menu = call.desktop().menus().Load(name, error);
    return menu != nullptr ? menu : call.Fail<HMENU>(error, nullptr);
}

BOOL DestroyMenu(HMENU menu) {
    SeamCall call("DestroyMenu");
    return call.desktop().menus().Destroy(menu) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
    SeamCall call("GetMenu");
    const sim::Window* window = call.desktop().tree().Find(hwnd);
    if (window == nullptr) {
        return call.Fail<HMENU>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return window->IsChildStyle() ? nullptr : window->menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    SeamCall call("SetMenu");
    sim::Desktop& desktop = call.desktop();
    sim::Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr || window->IsChildStyle()) {
        return call.Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    }
    if (menu != nullptr && !desktop.menus().IsMenu(menu)) {
        return call.Fail<BOOL>(ERROR_INVALID_MENU_HANDLE, FALSE);
    }
    window->menu = menu;
    // The menu bar takes its room from the client area.
    desktop.messages().RunOnWindowThread(hwnd, [&] {
        return static_cast<LRESULT>(desktop.positions().SetPosition(
            {hwnd, nullptr, 0, 0, 0, 0,
             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED}));
    });
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    SeamCall call("IsMenu");
    return call.desktop().menus().IsMenu(menu) ? TRUE : FALSE;
}

HACCEL LoadAcceleratorsA(HINSTANCE /*instance*/, LPCSTR name) {
    SeamCall call("LoadAcceleratorsA");
    DWORD error = 0;
    const HACCEL table = call.desktop().menus().LoadAccelerators(name, error);
    return table != nullptr ? table : call.Fail<HACCEL>(error, nullptr);
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    SeamCall call("CreateAcceleratorTableA");
    DWORD error = 0;
    const HACCEL table = call.desktop().menus().CreateAccelerators(entries, count, error);
    return table != nullptr ? table : call.Fail<HACCEL>(error, nullptr);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    SeamCall call("DestroyAcceleratorTable");
    return call.desktop().menus().DestroyAccelerators(table) ? TRUE : FALSE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
    SeamCall call("TranslateAcceleratorA");
    if (msg == nullptr) {
        return call.Fail<int>(ERROR_INVALID_PARAMETER, 0);
    }
    DWORD error = 0;
    const int translated = call.desktop().menus().Translate(hwnd, table, *msg, error);
    if (error != 0) {
        call.desktop().SetLastError(error);
    }
    return translated;
}

int GetSystemMetrics(int index) {
    SeamCall call("GetSystemMetrics");
    return call.desktop().metrics().Get(index);
}

DWORD GetSysColor(int index) {
    SeamCall call("GetSysColor");
    return call.desktop().metrics().Colour(index);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    SeamCall call("LoadCursorA");
    if (instance != nullptr) {
        return call.Fail<HCURSOR>(ERROR_RESOURCE_TYPE_NOT_FOUND, nullptr);  // no cursors of ours
    }
    const HCURSOR cursor = call.desktop().metrics().StockCursor(name);
    return cursor != nullptr ? cursor : call.Fail<HCURSOR>(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
}

HCURSOR SetCursor(HCURSOR cursor) {
    SeamCall call("SetCursor");
    const HCURSOR previous = call.thread().cursor;
    call.thread().cursor = cursor;
    return previous;
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT /*winIni*/) {
    SeamCall call("SystemParametersInfoA");
    if (action != SPI_GETNONCLIENTMETRICS) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);  // nothing else is asked here
    }
    // The size must be the record's own, as the caller announces it in both places.
    auto* metrics = static_cast<NONCLIENTMETRICSA*>(pvParam);
    if (metrics == nullptr || uiParam != sizeof(NONCLIENTMETRICSA) ||
        metrics->cbSize != sizeof(NONCLIENTMETRICSA)) {
        return call.Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    }
    const sim::SystemMetrics& system = call.desktop().metrics();
    // Windows 10's frames and boxes write in 9-point Segoe UI, 12 pixels high.
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, "Segoe UI", LF_FACESIZE - 1);
    *metrics = NONCLIENTMETRICSA{};
    metrics->cbSize = sizeof(NONCLIENTMETRICSA);
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = 17;
    metrics->iScrollHeight = 17;
    metrics->iCaptionWidth = system.Get(SM_CYCAPTION) - 1;
    metrics->iCaptionHeight = system.Get(SM_CYCAPTION) - 1;
    metrics->lfCaptionFont = font;
    metrics->iSmCaptionWidth = system.Get(SM_CYSMCAPTION) - 1;
    metrics->iSmCaptionHeight = system.Get(SM_CYSMCAPTION) - 1;
    metrics->lfSmCaptionFont = font;
    metrics->iMenuWidth = system.Get(SM_CYMENU) - 1;
    metrics->iMenuHeight = system.Get(SM_CYMENU) - 1;
    metrics->lfMenuFont = font;
    metrics->lfStatusFont = font;
    metrics->lfMessageFont = font;
    metrics->iPaddedBorderWidth = system.Get(SM_CXPADDEDBORDER);
    return TRUE;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    SeamCall call("LoadIconA");
    if (instance != nullptr) {
        return call.Fail<HICON>(ERROR_RESOURCE_TYPE_NOT_FOUND, nullptr);
    }
    const HICON icon = call.desktop().metrics().StockIcon(name);
    return icon != nullptr ? icon : call.Fail<HICON>(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    SeamCall call("LoadImageA");
    sim::Desktop& desktop = call.desktop();
    if (flags & LR_LOADFROMFILE) {
        return call.Fail<HANDLE>(ERROR_NOT_SUPPORTED, nullptr);  // images come from resources
    }
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        if (instance != nullptr) {
            return call.Fail<HANDLE>(ERROR_RESOURCE_TYPE_NOT_FOUND, nullptr);  // none of ours
        }
        const HANDLE stock = type == IMAGE_ICON
                                 ? static_cast<HANDLE>(desktop.metrics().StockIcon(name))
                                 : static_cast<HANDLE>(desktop.metrics().StockCursor(name));
        return stock != nullptr ? stock : call.Fail<HANDLE>(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    }
    if (type != IMAGE_BITMAP) {
        return call.Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    }
    std::uint32_t id = 0;
    if (const DWORD refused = BitmapModuleError(desktop, instance, name, id)) {
        return call.Fail<HANDLE>(refused, nullptr);
    }
    DWORD error = 0;
    const HBITMAP bitmap = desktop.gdiObjects().LoadResourceBitmap(
        id, (flags & LR_CREATEDIBSECTION) != 0, cx, cy, error);
    return bitmap != nullptr ? bitmap : call.Fail<HANDLE>(error, nullptr);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    SeamCall call("LoadBitmapA");
    std::uint32_t id = 0;
    if (const DWORD refused = BitmapModuleError(call.desktop(), instance, name, id)) {
        return call.Fail<HBITMAP>(refused, nullptr);
    }
    DWORD error = 0;
    const HBITMAP bitmap = call.desktop().gdiObjects().LoadResourceBitmap(id, false, 0, 0, error);
    return bitmap != nullptr ? bitmap : call.Fail<HBITMAP>(error, nullptr);
}

}  // namespace zr

#include "engine/chromium/ControlWindow.h"

#include "engine/EngineWindowClass.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::chromium {
namespace {

LRESULT ControlWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* browser = reinterpret_cast<ChromiumBrowser*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (browser != nullptr) {
        LRESULT result = 0;
        if (browser->OnWindowMessage(message, wParam, lParam, &result)) {
            return result;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND ControlWindow::Create(HWND parent, const RECT& rect, DWORD style, UINT controlId) {
    RegisterEngineWindowClass(kClassName, &ControlWindowProcedure, LoadCursorA(nullptr, IDC_ARROW));
    return CreateWindowExA(0, kClassName, "", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr,
                           nullptr);
}

void ControlWindow::Attach(HWND window, ChromiumBrowser* browser) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(browser));
}

int ControlWindow::ShowEngineBox(HWND window, std::u16string_view text, std::u16string_view caption,
                                 UINT type) {
    HWND owner = window;
    while (owner != nullptr && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) != 0) {
        owner = GetParent(owner);
    }
    const std::string narrowText = WideToAnsi(text);
    const std::string narrowCaption = WideToAnsi(caption);
    return MessageBoxA(owner, narrowText.c_str(), narrowCaption.c_str(), type);
}

}  // namespace zr::engine::chromium

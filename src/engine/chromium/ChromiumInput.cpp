// The control's window: the host's input and size go to the page.
#include "engine/Utf.h"
#include "engine/chromium/ChromiumBrowser.h"
#include "engine/chromium/ControlWindow.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::chromium {

// --- the control's window -----------------------------------------------------------------------

bool ChromiumBrowser::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
        // The control's window pointer is cleared, so later calls see no window. Returning false
        // leaves the message to default handling.
        case WM_NCDESTROY:
            // The host's window went first; the control lives on without a window.
            ControlWindow::Attach(m_window, nullptr);
            m_window = nullptr;
            return false;
        case WM_SIZE:
            // The new size goes to the page, and the message still goes on to default handling.
            ResizePage();
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            // A click takes the focus, so the key and character messages that follow arrive at
            // this window.
            if (message == WM_LBUTTONDOWN && GetFocus() != m_window) {
                SetFocus(m_window);
            }
            // Each coordinate is a signed 16-bit half of lParam. The short cast keeps negative
            // positions negative: 0xFFF6 becomes -10.
            const int x = static_cast<short>(lParam & 0xFFFF);
            const int y = static_cast<short>((lParam >> 16) & 0xFFFF);
            // Every press and release is sent with clickCount 1, so the page never sees a double
            // click.
            SendPage("Input.dispatchMouseEvent",
                     Json{{"type", message == WM_LBUTTONDOWN ? "mousePressed" : "mouseReleased"},
                          {"x", x},
                          {"y", y},
                          {"button", "left"},
                          {"clickCount", 1}});
            return true;
        }
        case WM_KEYDOWN:
            // A key missing from SendKey's table returns false and goes on to default handling.
            // Its character then arrives as WM_CHAR.
            return SendKey(static_cast<UINT>(wParam));
        case WM_CHAR: {
            // Only the low byte is used, and it is converted from the ANSI code page. Each WM_CHAR
            // therefore inserts one single-byte character.
            const char character = static_cast<char>(wParam & 0xFF);
            // Control characters come as keys (Enter, Backspace, Tab).
            if (static_cast<unsigned char>(character) < 0x20) {
                return true;
            }
            SendPage("Input.insertText",
                     Json{{"text", ToUtf8(AnsiToWide(std::string_view(&character, 1)))}});
            return true;
        }
        default:
            return false;
    }
}

// Sends a down and an up event for each key in the table, using its name as both key and code. Any
// other key returns false and is left to the window.
bool ChromiumBrowser::SendKey(UINT virtualKey) {
    struct Key {
        UINT virtualKey;
        const char* name;
        const char* text;
    };
    static constexpr Key kKeys[] = {
        {VK_BACK, "Backspace", nullptr}, {VK_TAB, "Tab", nullptr},
        {VK_RETURN, "Enter", "\r"},      {VK_DELETE, "Delete", nullptr},
        {VK_LEFT, "ArrowLeft", nullptr}, {VK_RIGHT, "ArrowRight", nullptr},
        {VK_UP, "ArrowUp", nullptr},     {VK_DOWN, "ArrowDown", nullptr},
        {VK_HOME, "Home", nullptr},      {VK_END, "End", nullptr},
    };
    for (const Key& key : kKeys) {
        if (key.virtualKey != virtualKey) {
            continue;
        }
        // Keys with text are sent as keyDown, so the page inserts the text (Enter gives "\r"). The
        // others are sent as rawKeyDown, which inserts nothing.
        Json down = {{"type", key.text != nullptr ? "keyDown" : "rawKeyDown"},
                     {"windowsVirtualKeyCode", virtualKey},
                     {"key", key.name},
                     {"code", key.name}};
        if (key.text != nullptr) {
            down["text"] = key.text;
        }
        SendPage("Input.dispatchKeyEvent", down);
        SendPage("Input.dispatchKeyEvent", Json{{"type", "keyUp"},
                                                {"windowsVirtualKeyCode", virtualKey},
                                                {"key", key.name},
                                                {"code", key.name}});
        return true;
    }
    return false;
}

}  // namespace zr::engine::chromium

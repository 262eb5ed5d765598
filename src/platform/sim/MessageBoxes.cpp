#include "platform/sim/MessageBoxes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Dialogs.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

struct Button {
    int id;
    const char* text;
};

std::vector<Button> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "&Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "&Cancel"}};
        default:
            return {{IDOK, "&OK"}};
    }
}

// Dialog units of the box's layout.
constexpr std::int16_t kButtonWidth = 50;
constexpr std::int16_t kButtonHeight = 14;
constexpr std::int16_t kMargin = 7;
constexpr std::uint16_t kStaticId = 0xFFFF;

}  // namespace

MessageBoxes::MessageBoxes(Desktop& desktop) : m_desktop(desktop) {}

int MessageBoxes::CancelAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
    }
}

INT_PTR MessageBoxes::BoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    Desktop& desktop = Desktop::Current();
    MessageBoxes& boxes = desktop.messageBoxes();
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND: {
            auto box = boxes.m_types.find(hwnd);
            if (box == boxes.m_types.end()) {
                return FALSE;
            }
            int id = LOWORD(wParam);
            const std::vector<Button> buttons = ButtonsOf(box->second);
            if (id == IDCANCEL && (box->second & MB_TYPEMASK) == MB_OK) {
                id = IDOK;  // Escape closes an OK-only box
            }
            for (const Button& button : buttons) {
                if (button.id == id) {
                    desktop.dialogs().End(hwnd, id);
                    return TRUE;
                }
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

int MessageBoxes::Show(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    WindowTree& tree = m_desktop.tree();
    if (owner != nullptr && tree.Find(owner) == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (tree.IsDesktop(owner)) {
        owner = nullptr;
    }
    if (owner != nullptr) {
        owner = tree.Root(owner);
    }
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "Error";
    const std::vector<Button> buttons = ButtonsOf(type);
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (defaultIndex >= static_cast<int>(buttons.size())) {
        defaultIndex = 0;
    }

    // The layout: the text above, the buttons in a row below it.
    const auto count = static_cast<std::int16_t>(buttons.size());
    const std::int16_t width = std::max<std::int16_t>(
        static_cast<std::int16_t>(count * (kButtonWidth + kMargin) + kMargin),
        static_cast<std::int16_t>(std::min<std::size_t>(body.size() * 4 + 2 * kMargin, 300)));
    const std::int16_t textHeight = 24;
    std::vector<resources::DialogControl> controls;
    controls.push_back({"STATIC", body, kStaticId, WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin,
                        kMargin, static_cast<std::int16_t>(width - 2 * kMargin), textHeight});
    for (int i = 0; i < count; ++i) {
        const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                  (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        controls.push_back(
            {"BUTTON", buttons[static_cast<std::size_t>(i)].text,
             static_cast<std::uint16_t>(buttons[static_cast<std::size_t>(i)].id), buttonStyle,
             static_cast<std::int16_t>(kMargin + i * (kButtonWidth + kMargin)),
             static_cast<std::int16_t>(2 * kMargin + textHeight), kButtonWidth, kButtonHeight});
    }
    resources::DialogTemplate dialogTemplate{};
    dialogTemplate.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialogTemplate.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    dialogTemplate.cx = width;
    dialogTemplate.cy = static_cast<std::int16_t>(3 * kMargin + textHeight + kButtonHeight);
    dialogTemplate.caption = title;
    dialogTemplate.fontName = "MS Shell Dlg";
    dialogTemplate.fontPoints = 8;
    dialogTemplate.controls = controls;

    // A task-modal box without an owner disables the thread's other top-level windows.
    std::vector<HWND> disabled;
    SimThread& self = m_desktop.threads().Current();
    if (owner == nullptr && (type & MB_TASKMODAL)) {
        for (HWND other : tree.WindowsOfThread(self.id)) {
            Window* window = tree.Find(other);
            if (tree.Root(other) == other && !(window->style & WS_DISABLED)) {
                window->style |= WS_DISABLED;
                disabled.push_back(other);
            }
        }
    }

    const HWND box = m_desktop.dialogs().Create(nullptr, dialogTemplate, owner, BoxProcedure, 0);
    if (box == nullptr) {
        return 0;
    }
    m_types[box] = type;
    const int defaultId = buttons[static_cast<std::size_t>(defaultIndex)].id;
    for (HWND child : tree.Children(box)) {
        if (tree.Find(child)->id == defaultId) {
            m_desktop.activation().SetFocus(child);
        }
    }
    const INT_PTR answer = m_desktop.dialogs().RunModal(box, owner, [&] {
        if (type & MB_SETFOREGROUND) {
            m_desktop.activation().SetForeground(box, false);
        }
        m_desktop.user().OnBoxShown(box, title, body, type, false, CancelAnswer(type));
    });
    m_types.erase(box);
    m_desktop.user().OnBoxClosed(box, answer);
    for (HWND other : disabled) {
        if (Window* window = tree.Find(other)) {
            window->style &= ~WS_DISABLED;
        }
    }
    return static_cast<int>(answer);
}

}  // namespace zr::sim

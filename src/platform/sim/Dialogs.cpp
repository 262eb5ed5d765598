#include "platform/sim/CaseFolding.h"
#include "platform/sim/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/Input.h"
#include "platform/sim/Activation.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/DefaultWindowProc.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/ShowStates.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

// Average character width and height of a dialog font at 96 dots per inch.
SIZE FontBaseUnits(const resources::DialogTemplate& dialogTemplate) {
    if (dialogTemplate.fontName.empty() || dialogTemplate.fontPoints == 0) {
        return Dialogs::SystemBaseUnits();
    }
    const int points = dialogTemplate.fontPoints;
    return {(points * 3 + 2) / 4, (points * 13 + 4) / 8};
}

DLGPROC DialogProcOf(Desktop& desktop, HWND hwnd) {
    const Window* window = desktop.tree().Find(hwnd);
    if (window == nullptr ||
        window->extra.size() < static_cast<std::size_t>(DWLP_DLGPROC) + sizeof(LONG_PTR)) {
        return nullptr;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, window->extra.data() + DWLP_DLGPROC, sizeof value);
    return reinterpret_cast<DLGPROC>(value);
}

LONG_PTR MessageResultOf(Desktop& desktop, HWND hwnd) {
    const Window* window = desktop.tree().Find(hwnd);
    LONG_PTR value = 0;
    if (window != nullptr && window->extra.size() >= sizeof(LONG_PTR)) {
        std::memcpy(&value, window->extra.data() + DWLP_MSGRESULT, sizeof value);
    }
    return value;
}

// Messages whose dialog-procedure answer is the result itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    return message == WM_CTLCOLORDLG || message == WM_CTLCOLORBTN || message == WM_CTLCOLORSTATIC ||
           message == WM_INITDIALOG;
}

bool IsButton(const Window& window) {
    return window.windowClass && EqualsIgnoringCase(window.windowClass->name, "BUTTON");
}

bool IsStatic(const Window& window) {
    return window.windowClass && EqualsIgnoringCase(window.windowClass->name, "STATIC");
}

}  // namespace

std::string StaticTexts(Desktop& desktop, HWND dialog) {
    std::string text;
    for (HWND child : desktop.tree().Children(dialog)) {
        const Window* window = desktop.tree().Find(child);
        if (IsStatic(*window) && !window->text.empty()) {
            if (!text.empty()) {
                text += '\n';
            }
            text += window->text;
        }
    }
    return text;
}

Dialogs::Dialogs(Desktop& desktop) : m_desktop(desktop) {}

const resources::DialogTemplate* Dialogs::FindTemplate(LPCSTR name) const {
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return nullptr;
    }
    const auto id = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(name));
    auto given = m_templates.find(id);
    if (given != m_templates.end()) {
        return &given->second;
    }
    return resources::FindDialog(id);
}

void Dialogs::RegisterTemplate(std::uint32_t id, const resources::DialogTemplate& dialogTemplate) {
    m_templates[id] = dialogTemplate;
}

SIZE Dialogs::BaseUnits(HWND dialog) const {
    auto state = m_states.find(dialog);
    return state == m_states.end() ? SystemBaseUnits() : state->second.baseUnits;
}

HWND Dialogs::Create(HINSTANCE instance, const resources::DialogTemplate& dialogTemplate,
                     HWND owner, DLGPROC procedure, LPARAM initParam) {
    WindowTree& tree = m_desktop.tree();
    const SIZE units = FontBaseUnits(dialogTemplate);
    auto toPixelsX = [&](int value) { return value * units.cx / 4; };
    auto toPixelsY = [&](int value) { return value * units.cy / 8; };

    DWORD style = dialogTemplate.style;
    DWORD exStyle = dialogTemplate.exStyle;
    if (style & DS_MODALFRAME) {
        exStyle |= WS_EX_DLGMODALFRAME;
    }
    RECT rect{0, 0, toPixelsX(dialogTemplate.cx), toPixelsY(dialogTemplate.cy)};
    const RECT insets = m_desktop.metrics().NonClientInsets(style, exStyle, false);
    rect.left -= insets.left;
    rect.top -= insets.top;
    rect.right += insets.right;
    rect.bottom += insets.bottom;
    int x = toPixelsX(dialogTemplate.x);
    int y = toPixelsY(dialogTemplate.y);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (style & DS_CENTER) {
        const RECT area = owner ? tree.ScreenWindowRect(tree.Root(owner))
                                : m_desktop.metrics().WorkArea(m_desktop.metrics().Primary());
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    } else if (!(style & DS_ABSALIGN) && owner != nullptr) {
        const POINT origin = tree.ClientOrigin(owner);
        x += origin.x;
        y += origin.y;
    }

    CREATESTRUCTA cs{};
    cs.hInstance = instance;
    cs.hwndParent = owner;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style & ~WS_VISIBLE);
    std::string caption(dialogTemplate.caption);
    cs.lpszName = caption.c_str();
    cs.lpszClass = "#32770";
    cs.dwExStyle = exStyle;
    const HWND dialog = m_desktop.lifecycle().Create(cs);
    if (dialog == nullptr) {
        return nullptr;
    }
    State& state = m_states[dialog];
    state.baseUnits = units;
    Window* window = tree.Find(dialog);
    if (window->extra.size() >= static_cast<std::size_t>(DWLP_DLGPROC) + sizeof(LONG_PTR)) {
        const auto value = reinterpret_cast<LONG_PTR>(procedure);
        std::memcpy(window->extra.data() + DWLP_DLGPROC, &value, sizeof value);
    }

    for (const resources::DialogControl& control : dialogTemplate.controls) {
        const std::string className(control.className);
        const std::string text(control.text);
        CREATESTRUCTA child{};
        child.hInstance = instance;
        child.hMenu = reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(control.id));
        child.hwndParent = dialog;
        child.x = toPixelsX(control.x);
        child.y = toPixelsY(control.y);
        child.cx = toPixelsX(control.cx);
        child.cy = toPixelsY(control.cy);
        child.style = static_cast<LONG>(control.style | WS_CHILD);
        child.lpszName = text.c_str();
        child.lpszClass = className.c_str();
        if (m_desktop.lifecycle().Create(child) == nullptr) {
            m_desktop.lifecycle().Destroy(dialog);
            return nullptr;
        }
    }

    const HWND first = NextTabStop(dialog, nullptr, false);
    const LRESULT setFocus = m_desktop.messages().Send(dialog, WM_INITDIALOG,
                                                       reinterpret_cast<WPARAM>(first), initParam);
    if (tree.Find(dialog) == nullptr) {
        return nullptr;
    }
    if (setFocus != 0 && first != nullptr) {
        m_desktop.activation().SetFocus(first);
        m_states[dialog].focus = first;
    }
    if ((dialogTemplate.style & WS_VISIBLE) && !(tree.Find(dialog)->style & WS_VISIBLE)) {
        m_desktop.showStates().Show(dialog, SW_SHOWNORMAL);
    }
    return tree.Find(dialog) ? dialog : nullptr;
}

INT_PTR Dialogs::RunModal(HWND dialog, HWND owner, const std::function<void()>& shown) {
    WindowTree& tree = m_desktop.tree();
    SimThread& self = m_desktop.threads().Current();
    bool disabledOwner = false;
    if (Window* ownerWindow = tree.Find(owner);
        ownerWindow && !(ownerWindow->style & WS_DISABLED)) {
        ownerWindow->style |= WS_DISABLED;
        m_desktop.JournalChange(tree.Describe(owner), "enabled", "disabled");
        m_desktop.messages().Send(owner, WM_ENABLE, FALSE, 0);
        disabledOwner = true;
    }
    m_states[dialog].disabledOwner = disabledOwner;
    if (tree.Find(dialog) && !(tree.Find(dialog)->style & WS_VISIBLE) && !m_states[dialog].ended) {
        m_desktop.showStates().Show(dialog, SW_SHOWNORMAL);
    }
    if (shown) {
        shown();
    }
    INT_PTR result = 0;
    while (tree.Find(dialog) != nullptr && !m_states[dialog].ended) {
        MSG msg{};
        if (!m_desktop.messages().Get(self, msg, {})) {
            // The loop ends and hands the quit on to the outer loop.
            self.queue.PostQuit(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, msg)) {
            m_desktop.keyboard().Translate(msg);
            m_desktop.messages().Dispatch(self, msg);
        }
    }
    if (m_states.count(dialog) != 0 && m_states[dialog].ended) {
        result = m_states[dialog].result;
    }
    if (Window* ownerWindow = tree.Find(owner);
        ownerWindow && disabledOwner && (ownerWindow->style & WS_DISABLED)) {
        ownerWindow->style &= ~WS_DISABLED;
        m_desktop.JournalChange(tree.Describe(owner), "disabled", "enabled");
        m_desktop.messages().Send(owner, WM_ENABLE, TRUE, 0);
    }
    if (tree.Find(dialog) != nullptr) {
        m_desktop.lifecycle().Destroy(dialog);
    }
    m_states.erase(dialog);
    return result;
}

bool Dialogs::End(HWND dialog, INT_PTR result) {
    auto state = m_states.find(dialog);
    if (state == m_states.end() || m_desktop.tree().Find(dialog) == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    state->second.ended = true;
    state->second.result = result;
    SimThread& self = m_desktop.threads().Current();
    const bool wasActive = self.active == dialog;
    m_desktop.positions().SetPosition(
        {dialog, nullptr, 0, 0, 0, 0,
         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE});
    if (wasActive && m_desktop.tree().Find(dialog) != nullptr) {
        const Window* window = m_desktop.tree().Find(dialog);
        if (Window* owner = m_desktop.tree().Find(window->owner)) {
            // The owner comes back before the dialog goes, so the activation returns to it.
            if (state->second.disabledOwner && (owner->style & WS_DISABLED)) {
                owner->style &= ~WS_DISABLED;
                m_desktop.JournalChange(m_desktop.tree().Describe(owner->handle), "disabled",
                                        "enabled");
                m_desktop.messages().Send(owner->handle, WM_ENABLE, TRUE, 0);
            }
            m_desktop.activation().SetForeground(window->owner, false);
        } else {
            m_desktop.activation().ActivateOther(dialog);
        }
    }
    DWORD error = 0;
    m_desktop.messages().Post(dialog, WM_NULL, 0, 0, error);  // wakes the modal loop
    return true;
}

HWND Dialogs::NextTabStop(HWND dialog, HWND from, bool backwards) const {
    std::vector<HWND> stops;
    for (HWND child : m_desktop.tree().Children(dialog)) {
        const Window* window = m_desktop.tree().Find(child);
        if ((window->style & WS_TABSTOP) && (window->style & WS_VISIBLE) &&
            !(window->style & WS_DISABLED)) {
            stops.push_back(child);
        }
    }
    if (stops.empty()) {
        return nullptr;
    }
    auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end()) {
        return backwards ? stops.back() : stops.front();
    }
    if (backwards) {
        return at == stops.begin() ? stops.back() : *(at - 1);
    }
    return at + 1 == stops.end() ? stops.front() : *(at + 1);
}

HWND Dialogs::DefaultButton(HWND dialog) const {
    for (HWND child : m_desktop.tree().Children(dialog)) {
        const Window* window = m_desktop.tree().Find(child);
        if (IsButton(*window) && (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return child;
        }
    }
    return nullptr;
}

HWND Dialogs::MnemonicControl(HWND dialog, char character) const {
    const int wanted = std::tolower(static_cast<unsigned char>(character));
    for (HWND child : m_desktop.tree().Children(dialog)) {
        const Window* window = m_desktop.tree().Find(child);
        if (!(window->style & WS_VISIBLE) || (window->style & WS_DISABLED)) {
            continue;
        }
        const std::string& text = window->text;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '&' && text[i + 1] != '&' &&
                std::tolower(static_cast<unsigned char>(text[i + 1])) == wanted) {
                return child;
            }
        }
    }
    return nullptr;
}

void Dialogs::Click(HWND dialog, HWND control) {
    const Window* window = m_desktop.tree().Find(control);
    if (window == nullptr) {
        return;
    }
    m_desktop.messages().Send(dialog, WM_COMMAND,
                              MAKEWPARAM(static_cast<WORD>(window->id), BN_CLICKED),
                              reinterpret_cast<LPARAM>(control));
}

bool Dialogs::IsDialogMessage(HWND dialog, const MSG& msg) {
    WindowTree& tree = m_desktop.tree();
    if (msg.hwnd == nullptr || tree.Find(dialog) == nullptr ||
        (msg.hwnd != dialog && !tree.IsDescendant(dialog, msg.hwnd))) {
        return false;
    }
    Messages& messages = m_desktop.messages();
    SimThread& self = m_desktop.threads().Current();
    const auto code = static_cast<UINT>(
        messages.Send(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
    switch (msg.message) {
        case WM_KEYDOWN:
            if (code & DLGC_WANTALLKEYS) {
                break;
            }
            if (msg.wParam == VK_TAB && !(code & DLGC_WANTTAB)) {
                const bool backwards = (m_desktop.keyboard().KeyState(VK_SHIFT) & 0x8000) != 0;
                if (HWND next = NextTabStop(dialog, self.focus, backwards)) {
                    m_desktop.activation().SetFocus(next);
                }
                return true;
            }
            if (msg.wParam == VK_ESCAPE) {
                HWND cancel = nullptr;
                for (HWND child : tree.Children(dialog)) {
                    if (tree.Find(child)->id == IDCANCEL) {
                        cancel = child;
                    }
                }
                messages.Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                              reinterpret_cast<LPARAM>(cancel));
                return true;
            }
            if (msg.wParam == VK_RETURN) {
                HWND button = nullptr;
                const Window* focused = tree.Find(self.focus);
                if (focused != nullptr && IsButton(*focused) &&
                    tree.IsDescendant(dialog, self.focus) &&
                    (focused->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
                    button = self.focus;
                } else {
                    button = DefaultButton(dialog);
                }
                if (button != nullptr) {
                    Click(dialog, button);
                } else {
                    messages.Send(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }
                return true;
            }
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) {
                break;
            }
            if (msg.wParam == '\t' || msg.wParam == '\r' || msg.wParam == 0x1B) {
                return true;
            }
            if (HWND control = MnemonicControl(dialog, static_cast<char>(msg.wParam))) {
                if (IsButton(*tree.Find(control))) {
                    m_desktop.activation().SetFocus(control);
                    Click(dialog, control);
                }
                return true;
            }
            break;
        default:
            break;
    }
    m_desktop.keyboard().Translate(msg);
    messages.Dispatch(self, msg);
    return true;
}

LRESULT Dialogs::DefaultDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SimThread& self = m_desktop.threads().Current();
    switch (message) {
        case WM_CLOSE: {
            DWORD error = 0;
            HWND cancel = nullptr;
            for (HWND child : m_desktop.tree().Children(hwnd)) {
                if (m_desktop.tree().Find(child)->id == IDCANCEL) {
                    cancel = child;
                }
            }
            m_desktop.messages().Post(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(cancel), error);
            return 0;
        }
        case DM_GETDEFID:
            if (HWND button = DefaultButton(hwnd)) {
                return MAKELONG(static_cast<WORD>(m_desktop.tree().Find(button)->id), DC_HASDEFID);
            }
            return 0;
        case WM_NEXTDLGCTL: {
            HWND next = lParam ? reinterpret_cast<HWND>(wParam)
                               : NextTabStop(hwnd, self.focus, wParam != 0);
            if (next != nullptr) {
                m_desktop.activation().SetFocus(next);
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (m_desktop.tree().IsDescendant(hwnd, self.focus)) {
                    m_states[hwnd].focus = self.focus;
                }
                return 0;
            }
            [[fallthrough]];
        case WM_SETFOCUS: {
            HWND target = m_states[hwnd].focus;
            if (m_desktop.tree().Find(target) == nullptr) {
                target = NextTabStop(hwnd, nullptr, false);
            }
            if (target != nullptr) {
                m_desktop.activation().SetFocus(target);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return 0;
        default:
            break;
    }
    return DefaultWindowProc(m_desktop, hwnd, message, wParam, lParam);
}

LRESULT Dialogs::DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Current();
    if (DLGPROC procedure = DialogProcOf(desktop, hwnd)) {
        const INT_PTR answer = procedure(hwnd, message, wParam, lParam);
        if (answer != 0 || desktop.tree().Find(hwnd) == nullptr) {
            return AnswersDirectly(message) ? answer : MessageResultOf(desktop, hwnd);
        }
    }
    return desktop.dialogs().DefaultDialogProc(hwnd, message, wParam, lParam);
}

}  // namespace zr::sim

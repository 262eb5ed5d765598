#include "engine/sim/BrowserInput.h"

#include <algorithm>

#include "engine/DocHostUIHandler.h"
#include "engine/OleCommandTarget.h"
#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/SimBrowser.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/TextEditing.h"
#include "engine/sim/Utf.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::sim {
namespace {

bool ControlHeld() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

}  // namespace

bool BrowserInput::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result) {
    *result = 0;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR: {
            if (DocHostUIHandler* handler = m_browser.uiHandler()) {
                const MSG key{window, message, wParam, lParam, GetMessageTime(), {0, 0}};
                if (handler->TranslateAccelerator(key) == S_OK) {
                    return true;  // the host took the key
                }
            }
            if (message == WM_CHAR) {
                OnCharacter(static_cast<char>(wParam & 0xFF));
                return true;
            }
            if (message == WM_KEYDOWN) {
                OnKeyDown(static_cast<UINT>(wParam));
                return true;
            }
            return false;  // system keys go on to default processing
        }
        case WM_SETFOCUS:
            if (DocHostUIHandler* handler = m_browser.uiHandler()) {
                handler->ShowUI();
            }
            return true;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return true;
        case WM_RBUTTONUP: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &point);
            OnContextMenu(point);
            return true;
        }
        case WM_CONTEXTMENU:
            OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return true;
        default:
            return false;
    }
}

void BrowserInput::OnKeyDown(UINT key) {
    auto document = m_browser.FocusedDocument();
    if (!document) {
        return;
    }
    DomNode* target = document->ActiveNode();
    if (target != nullptr && !document->FireEvent(*target, "keydown", static_cast<int>(key))) {
        return;
    }
    const bool editing = document->focused() != nullptr && document->focused()->IsTextEdit();
    if (ControlHeld()) {
        // The control's own editing shortcuts.
        static constexpr std::pair<UINT, DWORD> kShortcuts[] = {{'A', OLECMDID_SELECTALL},
                                                                {'C', OLECMDID_COPY},
                                                                {'V', OLECMDID_PASTE},
                                                                {'X', OLECMDID_CUT}};
        for (const auto& [letter, command] : kShortcuts) {
            if (key == letter) {
                m_browser.ExecWB(command, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr);
            }
        }
        return;
    }
    if (key == static_cast<UINT>(VK_F1)) {
        ShowHelp();
    } else if (key == static_cast<UINT>(VK_TAB)) {
        MoveFocus();
    } else if (key == static_cast<UINT>(VK_F5)) {
        m_browser.RecordCommand("refresh key");
        m_browser.Refresh();
    } else if (key == static_cast<UINT>(VK_BACK) && !editing) {
        // Backspace outside a text field goes back a page.
        m_browser.GoBack();
    }
}

void BrowserInput::OnCharacter(char character) {
    auto document = m_browser.FocusedDocument();
    DomNode* node = document ? document->focused() : nullptr;
    if (node == nullptr || !node->IsTextEdit()) {
        return;
    }
    const auto code = static_cast<unsigned char>(character);
    if (!document->FireEvent(*node, "keypress", code) || document->IsUnloaded()) {
        return;
    }
    if (code == 0x08) {
        DeleteBackward(document->tree(), *node);
    } else if (code == 0x0D) {
        if (node->Is("input")) {
            // Enter in a form's text field submits the form.
            if (DomNode* form = node->Closest("form")) {
                document->Submit(*form, nullptr, true);
            }
        } else {
            InsertText(document->tree(), *node, "\n");
        }
    } else if (code >= 0x20 && code != 0x7F) {
        InsertText(document->tree(), *node, ToUtf8(AnsiToWide(std::string(1, character))));
    }
}

void BrowserInput::OnContextMenu(POINT screen) {
    auto document = m_browser.FocusedDocument();
    DomNode* focused = document ? document->focused() : nullptr;
    const DWORD kind =
        focused != nullptr && focused->IsTextEdit() ? CONTEXT_MENU_CONTROL : CONTEXT_MENU_DEFAULT;
    if (DocHostUIHandler* handler = m_browser.uiHandler();
        handler != nullptr && handler->ShowContextMenu(kind, screen) == S_OK) {
        return;
    }
    m_browser.RecordCommand("context menu");
}

void BrowserInput::ShowHelp() {
    DocHostShowUI* showUI =
        m_browser.site() != nullptr ? m_browser.site()->docHostShowUI() : nullptr;
    if (showUI != nullptr && showUI->ShowHelp(m_browser.window(), u"", 0, 0, {0, 0}) == S_OK) {
        return;
    }
    m_browser.RecordCommand("help");
}

void BrowserInput::MoveFocus() {
    auto document = m_browser.FocusedDocument();
    if (!document) {
        return;
    }
    std::vector<DomNode*> focusable =
        document->tree().Elements([](const DomNode& node) { return node.IsFocusable(); });
    if (focusable.empty()) {
        return;
    }
    auto current = std::find(focusable.begin(), focusable.end(), document->focused());
    auto next = current == focusable.end() || current + 1 == focusable.end() ? focusable.begin()
                                                                             : current + 1;
    document->Focus(*next);
}

}  // namespace zr::engine::sim

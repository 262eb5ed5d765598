#include "lockdown/KeyboardFilter.h"

#include "common/ProcessWide.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/KeyboardFilterHost.h"
#include "lockdown/KeyboardFilterRules.h"
#include "platform/Input.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr SHORT kKeyDownBit = static_cast<SHORT>(0x8000);

// The typing rules' questions, answered by the host and the keyboard layout.
class HostTypingQueries final : public TypingQueries {
public:
    explicit HostTypingQueries(KeyboardFilterHost& host) : m_host(host) {}

    FocusedElement ReadFocusedElement() override { return m_host.ReadFocusedElement(); }
    char CharacterOfKey(DWORD virtualKey) override {
        return static_cast<char>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR) & 0xFF);
    }

private:
    KeyboardFilterHost& m_host;
};

void Post(FilterCommand command, KeyboardFilterHost& host) {
    switch (command) {
        case FilterCommand::Print:
            PostMessageA(host.MainViewWindow(), WM_COMMAND, resources::ID_FILE_PRINT, 0);
            break;
        case FilterCommand::Back:
            PostMessageA(host.MainFrameWindow(), WM_COMMAND, resources::ID_NAVIGATE_BACK, 0);
            break;
        case FilterCommand::None:
            break;
    }
}

}  // namespace

// The record is read whatever the version record says: the platform calls a low-level hook
// only where it offers one, and then the record is the documented one.
LRESULT KeyboardFilterProc(int code, WPARAM messageKind, LPARAM keyRecord) {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    const bool ctrlHeld = (GetAsyncKeyState(VK_CONTROL) & kKeyDownBit) != 0;
    if (code != HC_ACTION || state.host == nullptr || keyRecord == 0) {
        return CallNextHookEx(state.hook, code, messageKind, keyRecord);
    }
    KeyboardFilterHost& host = *state.host;
    const auto& record = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(keyRecord);
    const KeyEvent event{record.vkCode, record.flags, messageKind, ctrlHeld};
    bool winKeyHeld = state.winKeyHeld != 0;
    HostTypingQueries queries(host);
    const KeyDecision decision = DecideKey(event, host.ReadSettings(), winKeyHeld, queries);
    state.winKeyHeld = winKeyHeld ? 1 : 0;
    Post(decision.command, host);
    if (decision.verdict == KeyVerdict::Swallow) {
        return 1;
    }
    return CallNextHookEx(state.hook, code, messageKind, keyRecord);
}

bool InstallKeyboardFilter(KeyboardFilterHost& host, HINSTANCE instance) {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    if (state.hook != nullptr) {
        return true;
    }
    state.host = &host;
    state.hook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardFilterProc, instance, 0);
    if (state.hook == nullptr) {
        state.host = nullptr;
        return false;
    }
    return true;
}

void RemoveKeyboardFilter() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    const bool hooked = state.hook != nullptr;
    if (hooked) {
        UnhookWindowsHookEx(state.hook);
        state.hook = nullptr;
        state.host = nullptr;
    }
    // Start-up hides the other windows even when the hook could not go in: they come back
    // either way, and only once.
    HiddenWindowTable& hiddenWindows = ProcessWide().hiddenWindows;
    if (hooked || !hiddenWindows.empty()) {
        ReleaseHiddenWindows(hiddenWindows);
        hiddenWindows.clear();
    }
}

}  // namespace zr

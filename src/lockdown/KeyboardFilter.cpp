#include "lockdown/KeyboardFilter.h"

#include "common/ProcessWide.h"
#include "lockdown/DesktopConcealment.h"
#include "lockdown/KeyboardFilterHost.h"
#include "lockdown/KeyboardFilterRules.h"
#include "lockdown/KeyboardFilterThread.h"
#include "platform/Input.h"
#include "platform/User.h"
#include "resources/ResourceIds.h"

namespace zr {
namespace {

constexpr SHORT kKeyDownBit = static_cast<SHORT>(0x8000);
// The scan code Windows gives the left Ctrl it adds to AltGr on layouts that have AltGr.
constexpr DWORD kAltGrControlScanCode = 0x21D;

// The typing rules' questions, answered from the focus state the user-interface thread keeps
// and from the keyboard layout.
class FocusStateQueries final : public TypingQueries {
public:
    explicit FocusStateQueries(const KeyboardFocusState::Snapshot& focus) : m_focus(focus) {}

    FocusedElement ReadFocusedElement() override { return m_focus.element; }
    char CharacterOfKey(DWORD virtualKey) override {
        return static_cast<char>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR) & 0xFF);
    }

private:
    const KeyboardFocusState::Snapshot& m_focus;
};

void Post(FilterCommand command, const KeyboardFocusState::Snapshot& focus) {
    switch (command) {
        case FilterCommand::Print:
            PostMessageA(focus.mainView, WM_COMMAND, resources::ID_FILE_PRINT, 0);
            break;
        case FilterCommand::Back:
            PostMessageA(focus.mainFrame, WM_COMMAND, resources::ID_NAVIGATE_BACK, 0);
            break;
        case FilterCommand::None:
            break;
    }
}

bool Held(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & kKeyDownBit) != 0;
}

// Whether the user holds a Ctrl key. The left Ctrl that the system adds to AltGr counts as the
// system's, not the user's, from its press to its release (read before this event moves it).
bool UserHoldsControl(KeyboardFilterState& state, const KBDLLHOOKSTRUCT& record) {
    const bool held = Held(VK_RCONTROL) || (Held(VK_LCONTROL) && !state.altGrControlDown);
    if (record.vkCode == VK_LCONTROL && record.scanCode == kAltGrControlScanCode) {
        state.altGrControlDown = (record.flags & LLKHF_UP) == 0;
    }
    return held;
}

void DeleteFilterThread(KeyboardFilterThread* thread) {
    delete thread;
}

}  // namespace

// The record is read whatever the version record says: the platform calls a low-level hook
// only where it offers one, and then the record is the documented one.
LRESULT KeyboardFilterProc(int code, WPARAM messageKind, LPARAM keyRecord) {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    if (code != HC_ACTION || state.host == nullptr || state.thread == nullptr || keyRecord == 0) {
        return CallNextHookEx(state.hook, code, messageKind, keyRecord);
    }
    const auto& record = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(keyRecord);
    if (state.thread->NoteEvent(record)) {
        return 1;  // the filter's own probe
    }
    const KeyEvent event{record.vkCode, record.flags, messageKind, UserHoldsControl(state, record)};
    const KeyboardFocusState::Snapshot focus = state.thread->focus().Load();
    bool winKeyHeld = state.winKeyHeld != 0;
    FocusStateQueries queries(focus);
    const KeyDecision decision = DecideKey(event, state.host->ReadSettings(), winKeyHeld, queries);
    state.winKeyHeld = winKeyHeld ? 1 : 0;
    Post(decision.command, focus);
    if (decision.verdict == KeyVerdict::Swallow) {
        return 1;
    }
    return CallNextHookEx(state.hook, code, messageKind, keyRecord);
}

bool InstallKeyboardFilter(KeyboardFilterHost& host, HINSTANCE instance) {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    if (state.thread != nullptr) {
        return true;
    }
    state.host = &host;
    state.altGrControlDown = false;
    state.thread = OwnedKeyboardFilterThread(new KeyboardFilterThread(KeyboardFilterProc, instance),
                                             DeleteFilterThread);
    RefreshKeyboardFilterFocus();
    if (!state.thread->Start()) {
        state.thread.reset();
        state.host = nullptr;
        return false;
    }
    return true;
}

void RefreshKeyboardFilterFocus() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    if (state.thread == nullptr || state.host == nullptr) {
        return;
    }
    KeyboardFilterHost& host = *state.host;
    state.thread->focus().Store(
        {host.ReadFocusedElement(), host.MainViewWindow(), host.MainFrameWindow()});
}

void StopKeyboardFilter() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    if (state.thread == nullptr) {
        return;
    }
    // The thread ends before anything it reads goes away.
    state.thread->Stop();
    state.thread.reset();
    state.host = nullptr;
}

void RemoveKeyboardFilter() {
    KeyboardFilterState& state = ProcessWide().keyboardFilter;
    const bool hooked = state.thread != nullptr;
    StopKeyboardFilter();
    // Start-up hides the other windows even when the hook could not go in: they come back
    // either way, and only once.
    HiddenWindowTable& hiddenWindows = ProcessWide().hiddenWindows;
    if (hooked || !hiddenWindows.empty()) {
        ReleaseHiddenWindows(hiddenWindows);
        hiddenWindows.clear();
    }
}

}  // namespace zr

// The keyboard filter's decision for one key event: which keys reach the system and which are
// swallowed, and which page commands a key posts. Everything it reads comes in as arguments, so
// the rules can be checked key by key without a desktop.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// What the page and the application allow at the moment of the event.
struct KeyboardFilterSettings {
    bool canAltF4 = false;
    bool canExit = false;
    bool canPrint = false;
    bool canRefresh = false;
    bool errorExitAllowed = false;
    bool errorBackAllowed = false;
    // Off while the exit confirmation is up, so that its box can be answered by keyboard.
    bool keyboardFilterActive = true;
};

// One key event as the low-level hook receives it.
struct KeyEvent {
    DWORD virtualKey = 0;
    DWORD flags = 0;         // LLKHF_ALTDOWN, LLKHF_UP, ...
    WPARAM messageKind = 0;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
    bool ctrlHeld = false;
};

// The element that holds the keyboard focus in the browser, as far as it could be found.
struct FocusedElement {
    enum class Kind {
        NoBrowser,         // no main view registered, or it has no browser control
        NoDocument,        // the focused browser shows no document
        InterfaceRefused,  // the document refused its HTML interface
        NoActiveElement,   // the document has no active element
        Element,           // tagName and isTextEdit describe the active element
    };
    Kind kind = Kind::NoBrowser;
    std::string tagName;
    bool isTextEdit = false;
};

// The typing rules' inputs, asked for only when a key gets that far (reading the document is
// the expensive part of a key event).
class TypingQueries {
public:
    virtual FocusedElement ReadFocusedElement() = 0;
    // The character the key makes unshifted (MapVirtualKeyA, virtual key to character, low
    // byte); 0 when it makes none.
    virtual char CharacterOfKey(DWORD virtualKey) = 0;

protected:
    ~TypingQueries() = default;
};

enum class KeyVerdict { Pass, Swallow };
enum class FilterCommand { None, Print, Back };

struct KeyDecision {
    KeyVerdict verdict = KeyVerdict::Pass;
    FilterCommand command = FilterCommand::None;
};

// The characters the typing rules let through even though their keys are not on the pass list.
inline constexpr char kTypingCharacters[] = "`-=[];'#\\,./";

// Decides one event. `winKeyHeld` is the filter's memory of a held Windows or Application key:
// read, and updated when the event is one of those keys.
KeyDecision DecideKey(const KeyEvent& event, const KeyboardFilterSettings& settings,
                      bool& winKeyHeld, TypingQueries& queries);

}  // namespace zr

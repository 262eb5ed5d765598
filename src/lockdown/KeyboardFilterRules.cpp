#include "lockdown/KeyboardFilterRules.h"

#include <string_view>

#include "platform/Input.h"
#include "platform/WindowMessages.h"

namespace zr {
namespace {

// When a row of the key table applies, beside its keys.
enum class When { Always, AltDown, CtrlHeld, FilterInactive };

// What a matching row decides.
enum class Outcome {
    Swallow,
    Pass,
    PassIfExitAllowed,     // Alt+F4
    PrintThenSwallow,      // Ctrl+P
    PassIfRefreshAllowed,  // F5
};

struct KeyRule {
    DWORD first;
    DWORD last;
    When when;
    Outcome outcome;
};

constexpr DWORD kAnyKeyLast = 0xFFFFFFFF;

// In order; the first row whose keys and condition match decides. Every row applies to key-down
// and key-up alike, so the release of a swallowed key is swallowed too.
constexpr KeyRule kKeyTable[] = {
    {VK_LEFT, VK_LEFT, When::AltDown, Outcome::Swallow},  // the engine's own Back
    {VK_F4, VK_F4, When::AltDown, Outcome::PassIfExitAllowed},
    {'P', 'P', When::CtrlHeld, Outcome::PrintThenSwallow},
    {VK_SNAPSHOT, VK_SNAPSHOT, When::Always, Outcome::Swallow},
    {VK_F5, VK_F5, When::Always, Outcome::PassIfRefreshAllowed},
    {VK_PRIOR, VK_DOWN, When::Always, Outcome::Pass},  // page, end, home and the arrows
    {VK_TAB, VK_TAB, When::CtrlHeld, Outcome::Swallow},
    {VK_ESCAPE, VK_ESCAPE, When::CtrlHeld, Outcome::Swallow},
    {VK_MENU, VK_MENU, When::CtrlHeld, Outcome::Swallow},
    {'N', 'N', When::CtrlHeld, Outcome::Swallow},
    {'O', 'O', When::CtrlHeld, Outcome::Swallow},
    {'S', 'S', When::CtrlHeld, Outcome::Swallow},
    {VK_TAB, VK_TAB, When::AltDown, Outcome::Swallow},
    {VK_ESCAPE, VK_ESCAPE, When::AltDown, Outcome::Swallow},
    {VK_LWIN, VK_APPS, When::Always, Outcome::Swallow},
    {0, kAnyKeyLast, When::FilterInactive, Outcome::Pass},
    // The keypad's digits and operators; its separator key is left to the typing rules.
    {VK_NUMPAD0, VK_ADD, When::Always, Outcome::Pass},
    {VK_SUBTRACT, VK_DIVIDE, When::Always, Outcome::Pass},
};

// Keys that pass inside a text field whatever character they make.
constexpr KeyRule kTypingPassKeys[] = {
    {VK_BACK, VK_TAB, When::Always, Outcome::Pass},
    {VK_RETURN, VK_RETURN, When::Always, Outcome::Pass},
    {VK_SPACE, VK_SPACE, When::Always, Outcome::Pass},
    {VK_END, VK_HOME, When::Always, Outcome::Pass},
    {VK_RIGHT, VK_RIGHT, When::Always, Outcome::Pass},
    {VK_EXECUTE, VK_EXECUTE, When::Always, Outcome::Pass},
    {VK_INSERT, VK_HELP, When::Always, Outcome::Pass},
    {'0', 0x60, When::Always, Outcome::Pass},  // digits, letters and keypad 0
    {VK_F12, VK_F15, When::Always, Outcome::Pass},
    {VK_LSHIFT, VK_RSHIFT, When::Always, Outcome::Pass},
    {VK_OEM_1, VK_OEM_PLUS, When::Always, Outcome::Pass},
    {VK_OEM_2, VK_OEM_3, When::Always, Outcome::Pass},
    {VK_OEM_4, VK_OEM_7, When::Always, Outcome::Pass},
    {VK_OEM_102, VK_OEM_102, When::Always, Outcome::Pass},
};

constexpr std::string_view kEmbedTag = "embed";

bool IsWindowsKey(DWORD virtualKey) {
    return virtualKey == VK_LWIN || virtualKey == VK_RWIN || virtualKey == VK_APPS;
}

bool IsKeyDown(const KeyEvent& event) {
    return (event.flags & LLKHF_UP) == 0;
}

bool Covers(const KeyRule& rule, DWORD virtualKey) {
    return virtualKey >= rule.first && virtualKey <= rule.last;
}

bool ConditionHolds(When when, const KeyEvent& event, const KeyboardFilterSettings& settings) {
    switch (when) {
        case When::Always:
            return true;
        case When::AltDown:
            return (event.flags & LLKHF_ALTDOWN) != 0;
        case When::CtrlHeld:
            return event.ctrlHeld;
        case When::FilterInactive:
            return !settings.keyboardFilterActive;
    }
    return false;
}

KeyDecision Apply(Outcome outcome, const KeyEvent& event, const KeyboardFilterSettings& settings) {
    switch (outcome) {
        case Outcome::Swallow:
            return {KeyVerdict::Swallow};
        case Outcome::Pass:
            return {KeyVerdict::Pass};
        case Outcome::PassIfExitAllowed:
            return {settings.errorExitAllowed || settings.canAltF4 || settings.canExit
                        ? KeyVerdict::Pass
                        : KeyVerdict::Swallow};
        case Outcome::PrintThenSwallow:
            return {KeyVerdict::Swallow, settings.canPrint && IsKeyDown(event)
                                             ? FilterCommand::Print
                                             : FilterCommand::None};
        case Outcome::PassIfRefreshAllowed:
            return {settings.canRefresh ? KeyVerdict::Pass : KeyVerdict::Swallow};
    }
    return {KeyVerdict::Swallow};
}

// The tag name is compared over its own length, so it matches when it is a prefix of "embed"
// (the empty name included); the engine reports tag names in upper case, which never match.
bool TagMatchesEmbed(std::string_view tagName) {
    return tagName.size() <= kEmbedTag.size() && kEmbedTag.substr(0, tagName.size()) == tagName;
}

KeyDecision BackspaceOutsideText(const KeyEvent& event, const KeyboardFilterSettings& settings) {
    const bool back = IsKeyDown(event) && settings.errorBackAllowed;
    return {KeyVerdict::Swallow, back ? FilterCommand::Back : FilterCommand::None};
}

KeyDecision DecideTyping(const KeyEvent& event, const KeyboardFilterSettings& settings,
                         TypingQueries& queries) {
    const FocusedElement element = queries.ReadFocusedElement();
    switch (element.kind) {
        case FocusedElement::Kind::NoBrowser:
        case FocusedElement::Kind::NoDocument:
        case FocusedElement::Kind::InterfaceRefused:
            return {KeyVerdict::Swallow};
        case FocusedElement::Kind::NoActiveElement:
        case FocusedElement::Kind::Element:
            break;
    }
    // Without an active element nothing can take text, so the key is treated as one aimed at
    // a non-editable element.
    const bool textEdit = element.kind == FocusedElement::Kind::Element && element.isTextEdit;
    // Backspace outside a text field would make the engine go back a page, unsaved answers
    // and all: it goes back only through the back command, when the page allows it.
    if (!textEdit && event.virtualKey == VK_BACK) {
        return BackspaceOutsideText(event, settings);
    }
    if (!TagMatchesEmbed(element.tagName)) {
        return {KeyVerdict::Pass};
    }
    if (!textEdit) {
        return {KeyVerdict::Swallow};
    }
    // A Ctrl combination in a text field is swallowed unless it is AltGr.
    const bool altGr = event.flags == LLKHF_ALTDOWN || event.virtualKey == VK_RMENU;
    if (event.ctrlHeld && !altGr) {
        return {KeyVerdict::Swallow};
    }
    if (IsWindowsKey(event.virtualKey) || event.virtualKey == VK_SNAPSHOT) {
        return {KeyVerdict::Swallow};
    }
    const char character = queries.CharacterOfKey(event.virtualKey);
    for (const KeyRule& rule : kTypingPassKeys) {
        if (Covers(rule, event.virtualKey)) {
            return {KeyVerdict::Pass};
        }
    }
    // A key that makes no character passes (F1 to F11, for example).
    if (character == '\0' ||
        std::string_view(kTypingCharacters).find(character) != std::string_view::npos) {
        return {KeyVerdict::Pass};
    }
    return {KeyVerdict::Swallow};
}

}  // namespace

KeyDecision DecideKey(const KeyEvent& event, const KeyboardFilterSettings& settings,
                      bool& winKeyHeld, TypingQueries& queries) {
    if (IsWindowsKey(event.virtualKey)) {
        winKeyHeld = event.messageKind == WM_KEYDOWN || event.messageKind == WM_SYSKEYDOWN;
    } else if (winKeyHeld) {
        return {KeyVerdict::Swallow};
    }
    for (const KeyRule& rule : kKeyTable) {
        if (Covers(rule, event.virtualKey) && ConditionHolds(rule.when, event, settings)) {
            return Apply(rule.outcome, event, settings);
        }
    }
    return DecideTyping(event, settings, queries);
}

}  // namespace zr

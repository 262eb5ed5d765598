#include "lockdown/KeyboardFilterRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

// The typing rules' answers: a fixed focused element, and the simulated desktop's keyboard
// layout for the characters. Counts how often the document was read.
class ScriptedTyping final : public TypingQueries {
public:
    explicit ScriptedTyping(FocusedElement element = {}) : m_element(std::move(element)) {}

    FocusedElement ReadFocusedElement() override {
        ++reads;
        return m_element;
    }
    char CharacterOfKey(DWORD virtualKey) override {
        return static_cast<char>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR) & 0xFF);
    }

    int reads = 0;

private:
    FocusedElement m_element;
};

FocusedElement Element(std::string tagName, bool textEdit) {
    return {FocusedElement::Kind::Element, std::move(tagName), textEdit};
}
FocusedElement Failure(FocusedElement::Kind kind) {
    return {kind, "", false};
}

// Events as the platform delivers them.
KeyEvent Down(DWORD key) {
    return {key, 0, WM_KEYDOWN, false};
}
KeyEvent Up(DWORD key) {
    return {key, LLKHF_UP, WM_KEYUP, false};
}
KeyEvent AltDown(DWORD key) {
    return {key, LLKHF_ALTDOWN, WM_SYSKEYDOWN, false};
}
KeyEvent AltUp(DWORD key) {
    return {key, LLKHF_ALTDOWN | LLKHF_UP, WM_SYSKEYUP, false};
}
KeyEvent CtrlDown(DWORD key) {
    return {key, 0, WM_KEYDOWN, true};
}
KeyEvent CtrlUp(DWORD key) {
    return {key, LLKHF_UP, WM_KEYUP, true};
}
// AltGr: the platform reports right Alt with Ctrl held.
KeyEvent AltGrDown(DWORD key) {
    return {key, LLKHF_ALTDOWN, WM_KEYDOWN, true};
}

KeyboardFilterSettings Locked() {
    return {};
}
KeyboardFilterSettings Permissive() {
    return {true, true, true, true, true, true, true};
}
KeyboardFilterSettings Inactive() {
    KeyboardFilterSettings settings;
    settings.keyboardFilterActive = false;
    return settings;
}

constexpr KeyVerdict kPass = KeyVerdict::Pass;
constexpr KeyVerdict kSwallow = KeyVerdict::Swallow;
constexpr FilterCommand kNone = FilterCommand::None;

struct KeyRow {
    const char* what;
    KeyEvent event;
    KeyVerdict verdict;
    FilterCommand command = kNone;
};

void ExpectRows(const std::vector<KeyRow>& rows, const KeyboardFilterSettings& settings,
                const FocusedElement& focus, const std::string& context) {
    for (const KeyRow& row : rows) {
        ScriptedTyping typing(focus);
        bool winKeyHeld = false;
        const KeyDecision decision = DecideKey(row.event, settings, winKeyHeld, typing);
        EXPECT_EQ(decision.verdict, row.verdict) << row.what << " (" << context << ")";
        EXPECT_EQ(decision.command, row.command) << row.what << " (" << context << ")";
    }
}

using KeyboardFilterRulesTest = DesktopTest;

TEST_F(KeyboardFilterRulesTest, TaskSwitchingSystemAndScreenshotKeysAreSwallowedInEveryState) {
    const std::vector<KeyRow> rows = {
        {"Alt+Tab down", AltDown(VK_TAB), kSwallow},
        {"Alt+Tab up", AltUp(VK_TAB), kSwallow},
        {"Alt+Escape", AltDown(VK_ESCAPE), kSwallow},
        {"Ctrl+Escape", CtrlDown(VK_ESCAPE), kSwallow},
        {"Ctrl+Escape up", CtrlUp(VK_ESCAPE), kSwallow},
        {"Ctrl+Tab", CtrlDown(VK_TAB), kSwallow},
        {"Ctrl+Alt", {VK_MENU, LLKHF_ALTDOWN, WM_KEYDOWN, true}, kSwallow},
        {"Print Screen", Down(VK_SNAPSHOT), kSwallow},
        {"Print Screen up", Up(VK_SNAPSHOT), kSwallow},
        {"Alt+Print Screen", AltDown(VK_SNAPSHOT), kSwallow},
        {"left Windows key", Down(VK_LWIN), kSwallow},
        {"right Windows key", Down(VK_RWIN), kSwallow},
        {"Application key", Down(VK_APPS), kSwallow},
        {"Alt+Left (the engine's Back)", AltDown(VK_LEFT), kSwallow},
        {"Ctrl+N", CtrlDown('N'), kSwallow},
        {"Ctrl+O", CtrlDown('O'), kSwallow},
        {"Ctrl+S", CtrlDown('S'), kSwallow},
        {"Ctrl+S up", CtrlUp('S'), kSwallow},
    };
    const std::pair<const char*, KeyboardFilterSettings> states[] = {
        {"locked", Locked()},
        {"everything allowed", Permissive()},
        {"filter inactive", Inactive()}};
    for (const auto& [name, settings] : states) {
        ExpectRows(rows, settings, Element("INPUT", true), name);
    }
}

// A Windows key held down blocks every other key, navigation keys included, until its release.
struct WinKeyStep {
    const char* what;
    KeyEvent event;
    KeyVerdict verdict;
    bool heldAfter;
};
constexpr WinKeyStep kWindowsKeyChord[] = {
    {"left Windows down", {VK_LWIN, 0, WM_KEYDOWN, false}, KeyVerdict::Swallow, true},
    {"D while held", {'D', 0, WM_KEYDOWN, false}, KeyVerdict::Swallow, true},
    {"Left arrow while held", {VK_LEFT, 0, WM_KEYDOWN, false}, KeyVerdict::Swallow, true},
    {"keypad 1 while held", {VK_NUMPAD0 + 1, 0, WM_KEYDOWN, false}, KeyVerdict::Swallow, true},
    {"Application key down", {VK_APPS, 0, WM_SYSKEYDOWN, false}, KeyVerdict::Swallow, true},
    {"Application key up", {VK_APPS, LLKHF_UP, WM_SYSKEYUP, false}, KeyVerdict::Swallow, false},
    {"Left arrow after release", {VK_LEFT, 0, WM_KEYDOWN, false}, KeyVerdict::Pass, false},
    {"right Windows down", {VK_RWIN, 0, WM_SYSKEYDOWN, false}, KeyVerdict::Swallow, true},
    {"right Windows up", {VK_RWIN, LLKHF_UP, WM_KEYUP, false}, KeyVerdict::Swallow, false},
    {"keypad 1 after release", {VK_NUMPAD0 + 1, 0, WM_KEYDOWN, false}, KeyVerdict::Pass, false},
};

TEST_F(KeyboardFilterRulesTest, AWindowsKeyBlocksEveryOtherKeyUntilItIsReleased) {
    for (const KeyboardFilterSettings& settings : {Locked(), Inactive()}) {
        bool winKeyHeld = false;
        for (const WinKeyStep& step : kWindowsKeyChord) {
            ScriptedTyping typing(Element("BODY", false));
            const KeyDecision decision = DecideKey(step.event, settings, winKeyHeld, typing);
            EXPECT_EQ(decision.verdict, step.verdict) << step.what;
            EXPECT_EQ(winKeyHeld, step.heldAfter) << step.what;
        }
    }
}

TEST_F(KeyboardFilterRulesTest, AltF4PassesAsSoonAsOneExitFlagIsSet) {
    struct Row {
        const char* what;
        bool canAltF4, canExit, errorExitAllowed;
        KeyVerdict verdict;
    };
    constexpr Row rows[] = {
        {"no flag", false, false, false, kSwallow},
        {"CanAltF4", true, false, false, kPass},
        {"CanExit", false, true, false, kPass},
        {"error page with CanExitOnError", false, false, true, kPass},
    };
    for (const Row& row : rows) {
        KeyboardFilterSettings settings;
        settings.canAltF4 = row.canAltF4;
        settings.canExit = row.canExit;
        settings.errorExitAllowed = row.errorExitAllowed;
        ExpectRows({{"Alt+F4 down", AltDown(VK_F4), row.verdict},
                    {"Alt+F4 up", AltUp(VK_F4), row.verdict}},
                   settings, Element("BODY", false), row.what);
    }
    // F4 without Alt is an ordinary key: the typing rules decide it.
    ExpectRows({{"F4 alone", Down(VK_F4), kPass}}, Locked(), Element("BODY", false), "no Alt");
    ExpectRows({{"F4 alone", Down(VK_F4), kSwallow}}, Locked(),
               Failure(FocusedElement::Kind::NoBrowser), "no Alt, no browser");
}

TEST_F(KeyboardFilterRulesTest, CtrlPPrintsOnceOnKeyDownAndIsSwallowed) {
    KeyboardFilterSettings canPrint;
    canPrint.canPrint = true;
    ExpectRows({{"Ctrl+P down", CtrlDown('P'), kSwallow, FilterCommand::Print},
                {"Ctrl+P up", CtrlUp('P'), kSwallow, kNone}},
               canPrint, Element("BODY", false), "CanPrint");
    ExpectRows({{"Ctrl+P down", CtrlDown('P'), kSwallow, kNone},
                {"Ctrl+P up", CtrlUp('P'), kSwallow, kNone}},
               Locked(), Element("BODY", false), "printing not allowed");
    ExpectRows({{"P alone", Down('P'), kPass}}, canPrint, Element("INPUT", true), "no Ctrl");
}

TEST_F(KeyboardFilterRulesTest, F5PassesOnlyWhenThePageAllowsRefresh) {
    KeyboardFilterSettings canRefresh;
    canRefresh.canRefresh = true;
    ExpectRows({{"F5", Down(VK_F5), kPass}, {"F5 up", Up(VK_F5), kPass}}, canRefresh,
               Failure(FocusedElement::Kind::NoBrowser), "CanRefresh");
    ExpectRows({{"F5", Down(VK_F5), kSwallow}, {"F5 up", Up(VK_F5), kSwallow}}, Locked(),
               Element("BODY", false), "refresh not allowed");
}

TEST_F(KeyboardFilterRulesTest, NavigationAndKeypadKeysPassWithoutReadingTheDocument) {
    std::vector<DWORD> keys = {VK_PRIOR,    VK_NEXT,    VK_END,   VK_HOME,     VK_LEFT,
                               VK_UP,       VK_RIGHT,   VK_DOWN,  VK_MULTIPLY, VK_ADD,
                               VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE};
    for (DWORD digit = VK_NUMPAD0; digit <= VK_NUMPAD9; ++digit) {
        keys.push_back(digit);
    }
    for (const DWORD key : keys) {
        for (const KeyEvent& event : {Down(key), Up(key), CtrlDown(key)}) {
            ScriptedTyping typing(Failure(FocusedElement::Kind::NoDocument));
            bool winKeyHeld = false;
            EXPECT_EQ(DecideKey(event, Locked(), winKeyHeld, typing).verdict, kPass) << key;
            EXPECT_EQ(typing.reads, 0) << key;
        }
    }
    // The keypad separator is not among them: without a document it is swallowed.
    ScriptedTyping typing(Failure(FocusedElement::Kind::NoDocument));
    bool winKeyHeld = false;
    EXPECT_EQ(DecideKey(Down(VK_SEPARATOR), Locked(), winKeyHeld, typing).verdict, kSwallow);
    EXPECT_EQ(typing.reads, 1);
}

TEST_F(KeyboardFilterRulesTest, WhileTheExitConfirmationIsUpItsKeysPass) {
    const std::vector<KeyRow> rows = {
        {"Y", Down('Y'), kPass},          {"N", Down('N'), kPass},
        {"Tab", Down(VK_TAB), kPass},     {"Enter", Down(VK_RETURN), kPass},
        {"Space", Down(VK_SPACE), kPass}, {"Ctrl+A", CtrlDown('A'), kPass},
        {"Ctrl+C", CtrlDown('C'), kPass}, {"Alt+F4", AltDown(VK_F4), kSwallow},
    };
    // The document is not even readable: the keys never get that far.
    ExpectRows(rows, Inactive(), Failure(FocusedElement::Kind::NoBrowser), "filter inactive");
}

TEST_F(KeyboardFilterRulesTest, KeysAreSwallowedWhenTheFocusedDocumentCannotBeRead) {
    for (const auto kind : {FocusedElement::Kind::NoBrowser, FocusedElement::Kind::NoDocument,
                            FocusedElement::Kind::InterfaceRefused}) {
        ExpectRows({{"A", Down('A'), kSwallow},
                    {"Ctrl+V", CtrlDown('V'), kSwallow},
                    {"Backspace", Down(VK_BACK), kSwallow}},
                   Permissive(), Failure(kind), "unreadable document");
    }
}

TEST_F(KeyboardFilterRulesTest, ElementsReportedInUpperCaseLetEveryRemainingKeyPass) {
    const std::vector<KeyRow> rows = {
        {"A", Down('A'), kPass},          {"Ctrl+A", CtrlDown('A'), kPass},
        {"Ctrl+V", CtrlDown('V'), kPass}, {"Escape", Down(VK_ESCAPE), kPass},
        {"F1", Down(VK_F1), kPass},       {"separator", Down(VK_SEPARATOR), kPass},
    };
    for (const char* tag : {"INPUT", "TEXTAREA", "BODY", "EMBED", "embedded"}) {
        ExpectRows(rows, Permissive(), Element(tag, std::string(tag) != "BODY"), tag);
    }
    for (const char* tag : {"INPUT", "TEXTAREA", "EMBED", "embedded"}) {
        ExpectRows({{"Backspace", Down(VK_BACK), kPass}}, Locked(), Element(tag, true), tag);
    }
}

TEST_F(KeyboardFilterRulesTest, BackspaceOutsideATextFieldGoesBackOnlyWhenThePageAllowsIt) {
    KeyboardFilterSettings backAllowed;
    backAllowed.errorBackAllowed = true;
    for (const FocusedElement& focus :
         {Element("BODY", false), Element("BUTTON", false), Element("A", false)}) {
        ExpectRows({{"Backspace down", Down(VK_BACK), kSwallow, kNone},
                    {"Backspace up", Up(VK_BACK), kSwallow, kNone},
                    {"A, as before", Down('A'), kPass, kNone}},
                   Locked(), focus, focus.tagName + ", back not allowed");
        ExpectRows({{"Backspace down", Down(VK_BACK), kSwallow, FilterCommand::Back},
                    {"Backspace up", Up(VK_BACK), kSwallow, kNone}},
                   backAllowed, focus, focus.tagName + ", error page allows back");
    }
    // With the exit confirmation up the box gets every key, Backspace too.
    ExpectRows({{"Backspace down", Down(VK_BACK), kPass, kNone}}, Inactive(),
               Element("BODY", false), "exit confirmation");
}

TEST_F(KeyboardFilterRulesTest, WithoutAnActiveElementKeysAreSwallowedAndBackspaceMayGoBack) {
    const FocusedElement none = Failure(FocusedElement::Kind::NoActiveElement);
    KeyboardFilterSettings backAllowed;
    backAllowed.errorBackAllowed = true;
    ExpectRows({{"Backspace down", Down(VK_BACK), kSwallow, FilterCommand::Back},
                {"Backspace up", Up(VK_BACK), kSwallow, kNone},
                {"A", Down('A'), kSwallow, kNone}},
               backAllowed, none, "error page allows back");
    ExpectRows({{"Backspace down", Down(VK_BACK), kSwallow, kNone}}, Locked(), none,
               "back not allowed");
    // A lower-case embedded object that takes no text behaves the same.
    ExpectRows({{"Backspace down", Down(VK_BACK), kSwallow, FilterCommand::Back}}, backAllowed,
               Element("embed", false), "embedded object");
}

TEST_F(KeyboardFilterRulesTest, TextEditElementsReachedByTheTypingRules) {
    const std::vector<KeyRow> rows = {
        {"letter", Down('Q'), kPass},
        {"digit", Down('7'), kPass},
        {"Ctrl+letter", CtrlDown('Q'), kSwallow},
        {"Ctrl+Backspace", CtrlDown(VK_BACK), kSwallow},
        {"AltGr+Q (Ctrl with Alt down)", AltGrDown('Q'), kPass},
        {"right Alt with Ctrl", {VK_RMENU, 0, WM_KEYDOWN, true}, kPass},
        {"Ctrl+Alt+Q released", {'Q', LLKHF_ALTDOWN | LLKHF_UP, WM_KEYUP, true}, kSwallow},
        {"Backspace", Down(VK_BACK), kPass},
        {"Enter", Down(VK_RETURN), kPass},
        {"Delete", Down(VK_DELETE), kPass},
        {"left Shift", Down(VK_LSHIFT), kPass},
        {"F12", Down(VK_F12), kPass},
        {"semicolon key", Down(VK_OEM_1), kPass},
        {"quote key", Down(VK_OEM_7), kPass},
        {"102nd key", Down(VK_OEM_102), kPass},
        {"comma key, by its character", Down(VK_OEM_COMMA), kPass},
        {"minus key, by its character", Down(VK_OEM_MINUS), kPass},
        {"full stop key, by its character", Down(VK_OEM_PERIOD), kPass},
        {"OEM 8 key, no character", Down(VK_OEM_8), kPass},
        {"keypad separator, no character", Down(VK_SEPARATOR), kPass},
        {"Escape makes a character off the list", Down(VK_ESCAPE), kSwallow},
        {"Escape released", Up(VK_ESCAPE), kSwallow},
    };
    ExpectRows(rows, Locked(), Element("", true), "text edit, empty tag");
    ExpectRows(rows, Locked(), Element("emb", true), "text edit, prefix of embed");

    std::vector<KeyRow> functionKeys;
    for (DWORD key = VK_F1; key <= VK_F11; ++key) {
        if (key != VK_F4 && key != VK_F5) {
            functionKeys.push_back({"function key", Down(key), kPass});
        }
    }
    functionKeys.push_back({"F4 without Alt", Down(VK_F4), kPass});
    ExpectRows(functionKeys, Locked(), Element("", true), "function keys make no character");
}

}  // namespace
}  // namespace zr::test

#include "platform/sim/KeyLayout.h"

#include <array>

namespace zr::sim {
namespace {

// Windows-1252 characters the German layout types.
constexpr char kSection = '\xA7';
constexpr char kDegree = '\xB0';
constexpr char kSquared = '\xB2';
constexpr char kCubed = '\xB3';
constexpr char kAcute = '\xB4';
constexpr char kMicro = '\xB5';
constexpr char kEuro = '\x80';
constexpr char kSharpS = '\xDF';

// Keys every layout shares: they type control characters or nothing.
const std::vector<LayoutKey>& CommonKeys() {
    static const std::vector<LayoutKey> keys = {
        {VK_ESCAPE, 0x01, 0x1B, 0x1B},
        {VK_BACK, 0x0E, '\b', '\b'},
        {VK_TAB, 0x0F, '\t', '\t'},
        {VK_RETURN, 0x1C, '\r', '\r'},
        {VK_LCONTROL, 0x1D, 0, 0},
        {VK_RCONTROL, 0x1D, 0, 0},
        {VK_CONTROL, 0x1D, 0, 0},
        {VK_LSHIFT, 0x2A, 0, 0},
        {VK_SHIFT, 0x2A, 0, 0},
        {VK_RSHIFT, 0x36, 0, 0},
        {VK_MULTIPLY, 0x37, '*', '*'},
        {VK_LMENU, 0x38, 0, 0},
        {VK_RMENU, 0x38, 0, 0},
        {VK_MENU, 0x38, 0, 0},
        {VK_SPACE, 0x39, ' ', ' '},
        {VK_CAPITAL, 0x3A, 0, 0},
        {VK_F1, 0x3B, 0, 0},
        {VK_F1 + 1, 0x3C, 0, 0},
        {VK_F1 + 2, 0x3D, 0, 0},
        {VK_F4, 0x3E, 0, 0},
        {VK_F5, 0x3F, 0, 0},
        {VK_F5 + 1, 0x40, 0, 0},
        {VK_F5 + 2, 0x41, 0, 0},
        {VK_F5 + 3, 0x42, 0, 0},
        {VK_F5 + 4, 0x43, 0, 0},
        {VK_F5 + 5, 0x44, 0, 0},
        {VK_NUMLOCK, 0x45, 0, 0},
        {VK_NUMPAD0 + 7, 0x47, '7', '7'},
        {VK_NUMPAD0 + 8, 0x48, '8', '8'},
        {VK_NUMPAD9, 0x49, '9', '9'},
        {VK_SUBTRACT, 0x4A, '-', '-'},
        {VK_NUMPAD0 + 4, 0x4B, '4', '4'},
        {VK_NUMPAD0 + 5, 0x4C, '5', '5'},
        {VK_NUMPAD0 + 6, 0x4D, '6', '6'},
        {VK_ADD, 0x4E, '+', '+'},
        {VK_NUMPAD0 + 1, 0x4F, '1', '1'},
        {VK_NUMPAD0 + 2, 0x50, '2', '2'},
        {VK_NUMPAD0 + 3, 0x51, '3', '3'},
        {VK_NUMPAD0, 0x52, '0', '0'},
        {VK_F11, 0x57, 0, 0},
        {VK_F12, 0x58, 0, 0},
        {VK_HOME, 0x47, 0, 0},
        {VK_UP, 0x48, 0, 0},
        {VK_PRIOR, 0x49, 0, 0},
        {VK_LEFT, 0x4B, 0, 0},
        {VK_RIGHT, 0x4D, 0, 0},
        {VK_END, 0x4F, 0, 0},
        {VK_DOWN, 0x50, 0, 0},
        {VK_NEXT, 0x51, 0, 0},
        {VK_INSERT, 0x52, 0, 0},
        {VK_DELETE, 0x53, 0, 0},
        {VK_LWIN, 0x5B, 0, 0},
        {VK_RWIN, 0x5C, 0, 0},
        {VK_APPS, 0x5D, 0, 0},
        {VK_SNAPSHOT, 0x37, 0, 0},
        {VK_DIVIDE, 0x35, '/', '/'},
        {VK_PAUSE, 0x45, 0, 0},
    };
    return keys;
}

// The letters A to Z whose scan codes the two layouts share (German swaps Y and Z).
std::vector<LayoutKey> Letters(const char* letters, const UINT* scanCodes) {
    std::vector<LayoutKey> keys;
    for (int i = 0; letters[i] != '\0'; ++i) {
        const char upper = letters[i];
        keys.push_back(
            {static_cast<UINT>(upper), scanCodes[i], static_cast<char>(upper - 'A' + 'a'), upper});
    }
    return keys;
}

constexpr char kLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr UINT kLetterScanCodes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                     0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                     0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
constexpr UINT kGermanLetterScanCodes[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x2C, 0x16, 0x17, 0x18,
                                           0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                                           0x26, 0x15, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};

std::vector<LayoutKey> UnitedStatesKeys() {
    std::vector<LayoutKey> keys = Letters(kLetters, kLetterScanCodes);
    const std::vector<LayoutKey> typing = {
        {'1', 0x02, '1', '!'},          {'2', 0x03, '2', '@'},
        {'3', 0x04, '3', '#'},          {'4', 0x05, '4', '$'},
        {'5', 0x06, '5', '%'},          {'6', 0x07, '6', '^'},
        {'7', 0x08, '7', '&'},          {'8', 0x09, '8', '*'},
        {'9', 0x0A, '9', '('},          {'0', 0x0B, '0', ')'},
        {VK_OEM_MINUS, 0x0C, '-', '_'}, {VK_OEM_PLUS, 0x0D, '=', '+'},
        {VK_OEM_4, 0x1A, '[', '{'},     {VK_OEM_6, 0x1B, ']', '}'},
        {VK_OEM_1, 0x27, ';', ':'},     {VK_OEM_7, 0x28, '\'', '"'},
        {VK_OEM_3, 0x29, '`', '~'},     {VK_OEM_5, 0x2B, '\\', '|'},
        {VK_OEM_COMMA, 0x33, ',', '<'}, {VK_OEM_PERIOD, 0x34, '.', '>'},
        {VK_OEM_2, 0x35, '/', '?'},     {VK_OEM_102, 0x56, '\\', '|'},
        {VK_DECIMAL, 0x53, '.', '.'},
    };
    keys.insert(keys.end(), typing.begin(), typing.end());
    return keys;
}

// US-International: the US keys, AltGr characters on most of them, and the apostrophe, quote,
// grave accent, tilde and caret as dead keys.
std::vector<LayoutKey> UnitedStatesInternationalKeys() {
    std::vector<LayoutKey> keys = UnitedStatesKeys();
    constexpr std::pair<UINT, char> kAltGr[] = {
        {'1', '\xA1'},      {'2', '\xB2'},      {'3', '\xB3'},          {'4', '\xA4'},
        {'5', '\x80'},      {'6', '\xBC'},      {'7', '\xBD'},          {'8', '\xBE'},
        {'9', '\x91'},      {'0', '\x92'},      {VK_OEM_MINUS, '\xA5'}, {VK_OEM_PLUS, '\xD7'},
        {'Q', '\xE4'},      {'W', '\xE5'},      {'E', '\xE9'},          {'R', '\xAE'},
        {'T', '\xFE'},      {'Y', '\xFC'},      {'U', '\xFA'},          {'I', '\xED'},
        {'O', '\xF3'},      {'P', '\xF6'},      {VK_OEM_4, '\xAB'},     {VK_OEM_6, '\xBB'},
        {VK_OEM_5, '\xAC'}, {'A', '\xE1'},      {'S', '\xDF'},          {'D', '\xF0'},
        {'L', '\xF8'},      {VK_OEM_1, '\xB6'}, {VK_OEM_7, '\xB4'},     {'Z', '\xE6'},
        {'C', '\xA9'},      {'N', '\xF1'},      {'M', '\xB5'},          {VK_OEM_COMMA, '\xE7'},
        {VK_OEM_2, '\xBF'},
    };
    for (LayoutKey& key : keys) {
        for (const auto& [virtualKey, character] : kAltGr) {
            if (key.virtualKey == virtualKey) {
                key.altGr = character;
            }
        }
        if (key.virtualKey == VK_OEM_7 || key.virtualKey == VK_OEM_3) {
            key.plainDead = true;
            key.shiftedDead = true;
        } else if (key.virtualKey == '6') {
            key.shiftedDead = true;
        }
    }
    return keys;
}

std::vector<LayoutKey> GermanKeys() {
    std::vector<LayoutKey> keys = Letters(kLetters, kGermanLetterScanCodes);
    for (LayoutKey& key : keys) {
        if (key.virtualKey == 'Q') {
            key.altGr = '@';
        } else if (key.virtualKey == 'E') {
            key.altGr = kEuro;
        } else if (key.virtualKey == 'M') {
            key.altGr = kMicro;
        }
    }
    const std::vector<LayoutKey> typing = {
        {VK_OEM_5, 0x29, '^', kDegree, 0, true, false},
        {'1', 0x02, '1', '!'},
        {'2', 0x03, '2', '"', kSquared},
        {'3', 0x04, '3', kSection, kCubed},
        {'4', 0x05, '4', '$'},
        {'5', 0x06, '5', '%'},
        {'6', 0x07, '6', '&'},
        {'7', 0x08, '7', '/', '{'},
        {'8', 0x09, '8', '(', '['},
        {'9', 0x0A, '9', ')', ']'},
        {'0', 0x0B, '0', '=', '}'},
        {VK_OEM_4, 0x0C, kSharpS, '?', '\\'},
        {VK_OEM_6, 0x0D, kAcute, '`', 0, true, true},
        {VK_OEM_1, 0x1A, '\xFC', '\xDC'},  // ü Ü
        {VK_OEM_PLUS, 0x1B, '+', '*', '~'},
        {VK_OEM_3, 0x27, '\xF6', '\xD6'},  // ö Ö
        {VK_OEM_7, 0x28, '\xE4', '\xC4'},  // ä Ä
        {VK_OEM_2, 0x2B, '#', '\''},
        {VK_OEM_102, 0x56, '<', '>', '|'},
        {VK_OEM_COMMA, 0x33, ',', ';'},
        {VK_OEM_PERIOD, 0x34, '.', ':'},
        {VK_OEM_MINUS, 0x35, '-', '_'},
        {VK_DECIMAL, 0x53, ',', ','},
    };
    keys.insert(keys.end(), typing.begin(), typing.end());
    return keys;
}

bool IsLetterKey(const LayoutKey& key) {
    const auto plain = static_cast<unsigned char>(key.plain);
    return (plain >= 'a' && plain <= 'z') || plain == 0xE4 || plain == 0xF6 || plain == 0xFC;
}

// A dead key's mark and the letters it combines with, in Windows-1252.
struct Composition {
    char mark;
    const char* bases;
    const char* results;
};

constexpr std::array<Composition, 6> kCompositions = {{
    {'^', "aeiouAEIOU", "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"},
    {kAcute, "aeiouyAEIOUY", "\xE1\xE9\xED\xF3\xFA\xFD\xC1\xC9\xCD\xD3\xDA\xDD"},
    {'\'', "aeiouyAEIOUY", "\xE1\xE9\xED\xF3\xFA\xFD\xC1\xC9\xCD\xD3\xDA\xDD"},
    {'`', "aeiouAEIOU", "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"},
    {'"', "aeiouyAEIOU", "\xE4\xEB\xEF\xF6\xFC\xFF\xC4\xCB\xCF\xD6\xDC"},
    {'~', "anoANO", "\xE3\xF1\xF5\xC3\xD1\xD5"},
}};

}  // namespace

KeyLayout::KeyLayout(std::vector<LayoutKey> keys, bool hasAltGr)
    : m_keys(std::move(keys)), m_hasAltGr(hasAltGr) {
    const std::vector<LayoutKey>& common = CommonKeys();
    m_keys.insert(m_keys.end(), common.begin(), common.end());
}

const KeyLayout& KeyLayout::Named(std::string_view id) {
    static const KeyLayout unitedStates(UnitedStatesKeys(), false);
    static const KeyLayout international(UnitedStatesInternationalKeys(), true);
    static const KeyLayout german(GermanKeys(), true);
    if (id == "00000407") {
        return german;
    }
    return id == "00020409" ? international : unitedStates;
}

const LayoutKey* KeyLayout::Find(UINT virtualKey) const {
    for (const LayoutKey& key : m_keys) {
        if (key.virtualKey == virtualKey) {
            return &key;
        }
    }
    return nullptr;
}

UINT KeyLayout::ScanCodeFor(UINT virtualKey) const {
    const LayoutKey* key = Find(virtualKey);
    return key != nullptr ? key->scanCode : 0;
}

UINT KeyLayout::VirtualKeyForScanCode(UINT scanCode) const {
    for (const LayoutKey& key : m_keys) {
        if (key.scanCode == scanCode) {
            return GenericVirtualKey(key.virtualKey);
        }
    }
    return 0;
}

UINT KeyLayout::CharacterCode(UINT virtualKey) const {
    const LayoutKey* key = Find(virtualKey);
    if (key == nullptr || key->plain == 0) {
        return 0;
    }
    if (IsLetterKey(*key) && virtualKey >= 'A' && virtualKey <= 'Z') {
        return virtualKey;
    }
    const UINT character = static_cast<unsigned char>(key->plain);
    return key->plainDead ? (0x80000000U | character) : character;
}

KeyLayout::Character KeyLayout::CharacterFor(UINT virtualKey, bool shift, bool control, bool altGr,
                                             bool capsLock) const {
    const LayoutKey* key = Find(virtualKey);
    if (key == nullptr) {
        return {};
    }
    if (altGr && m_hasAltGr) {
        return {key->altGr, false};
    }
    if (control) {
        // Ctrl with a letter types its control character; with anything else nothing.
        const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
        return {letter ? static_cast<char>(virtualKey - 'A' + 1) : '\0', false};
    }
    const bool useShifted = IsLetterKey(*key) ? shift != capsLock : shift;
    return useShifted ? Character{key->shifted, key->shiftedDead}
                      : Character{key->plain, key->plainDead};
}

char KeyLayout::Compose(char mark, char base) {
    for (const Composition& composition : kCompositions) {
        if (composition.mark != mark) {
            continue;
        }
        if (base == ' ') {
            return mark;
        }
        for (int i = 0; composition.bases[i] != '\0'; ++i) {
            if (composition.bases[i] == base) {
                return composition.results[i];
            }
        }
    }
    return 0;
}

std::vector<KeyLayout::Stroke> KeyLayout::StrokesFor(char character) const {
    if (character == 0) {
        return {};
    }
    // Keys of the main block first, so that a digit is typed on the top row, not the keypad.
    for (const LayoutKey& key : m_keys) {
        if (key.plain == character && !key.plainDead) {
            return {{key.virtualKey, false, false}};
        }
        if (key.shifted == character && !key.shiftedDead && key.shifted != key.plain) {
            return {{key.virtualKey, true, false}};
        }
        if (m_hasAltGr && key.altGr == character) {
            return {{key.virtualKey, false, true}};
        }
    }
    // A character a dead key makes: the dead key, then the letter (or the space).
    for (const LayoutKey& key : m_keys) {
        for (const bool shifted : {false, true}) {
            if (!(shifted ? key.shiftedDead : key.plainDead)) {
                continue;
            }
            const char mark = shifted ? key.shifted : key.plain;
            for (const char base : std::string_view(" aeiouynAEIOUYN")) {
                if (Compose(mark, base) != character) {
                    continue;
                }
                std::vector<Stroke> strokes{{key.virtualKey, shifted, false}};
                const std::vector<Stroke> rest = StrokesFor(base);
                if (rest.empty()) {
                    continue;
                }
                strokes.insert(strokes.end(), rest.begin(), rest.end());
                return strokes;
            }
        }
    }
    return {};
}

bool IsExtendedKey(UINT virtualKey) {
    switch (virtualKey) {
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_NUMLOCK:
        case VK_SNAPSHOT:
        case VK_DIVIDE:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
            return true;
        default:
            return false;
    }
}

UINT GenericVirtualKey(UINT virtualKey) {
    switch (virtualKey) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return virtualKey;
    }
}

UINT PhysicalVirtualKey(UINT virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
            return VK_LSHIFT;
        case VK_CONTROL:
            return VK_LCONTROL;
        case VK_MENU:
            return VK_LMENU;
        default:
            return virtualKey;
    }
}

}  // namespace zr::sim

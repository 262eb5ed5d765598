#include "platform/sim/KeyLayout.h"

#include <array>
#include <cctype>
#include <utility>

namespace zr::sim {
namespace {

struct ScanCode {
    UINT virtualKey;
    UINT scanCode;
};

// Set-1 scan codes of the US 104-key layout.
constexpr ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'0', 0x0B},
    {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D},
    {VK_BACK, 0x0E},
    {VK_TAB, 0x0F},
    {'Q', 0x10},
    {'W', 0x11},
    {'E', 0x12},
    {'R', 0x13},
    {'T', 0x14},
    {'Y', 0x15},
    {'U', 0x16},
    {'I', 0x17},
    {'O', 0x18},
    {'P', 0x19},
    {VK_OEM_4, 0x1A},
    {VK_OEM_6, 0x1B},
    {VK_RETURN, 0x1C},
    {VK_LCONTROL, 0x1D},
    {VK_RCONTROL, 0x1D},
    {VK_CONTROL, 0x1D},
    {'A', 0x1E},
    {'S', 0x1F},
    {'D', 0x20},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {VK_OEM_1, 0x27},
    {VK_OEM_7, 0x28},
    {VK_OEM_3, 0x29},
    {VK_LSHIFT, 0x2A},
    {VK_SHIFT, 0x2A},
    {VK_OEM_5, 0x2B},
    {'Z', 0x2C},
    {'X', 0x2D},
    {'C', 0x2E},
    {'V', 0x2F},
    {'B', 0x30},
    {'N', 0x31},
    {'M', 0x32},
    {VK_OEM_COMMA, 0x33},
    {VK_OEM_PERIOD, 0x34},
    {VK_OEM_2, 0x35},
    {VK_RSHIFT, 0x36},
    {VK_MULTIPLY, 0x37},
    {VK_LMENU, 0x38},
    {VK_RMENU, 0x38},
    {VK_MENU, 0x38},
    {VK_SPACE, 0x39},
    {VK_CAPITAL, 0x3A},
    {VK_F1, 0x3B},
    {VK_F1 + 1, 0x3C},
    {VK_F1 + 2, 0x3D},
    {VK_F4, 0x3E},
    {VK_F5, 0x3F},
    {VK_F5 + 1, 0x40},
    {VK_F5 + 2, 0x41},
    {VK_F5 + 3, 0x42},
    {VK_F5 + 4, 0x43},
    {VK_F5 + 5, 0x44},
    {VK_NUMLOCK, 0x45},
    {VK_NUMPAD0 + 7, 0x47},
    {VK_NUMPAD0 + 8, 0x48},
    {VK_NUMPAD9, 0x49},
    {VK_SUBTRACT, 0x4A},
    {VK_NUMPAD0 + 4, 0x4B},
    {VK_NUMPAD0 + 5, 0x4C},
    {VK_NUMPAD0 + 6, 0x4D},
    {VK_ADD, 0x4E},
    {VK_NUMPAD0 + 1, 0x4F},
    {VK_NUMPAD0 + 2, 0x50},
    {VK_NUMPAD0 + 3, 0x51},
    {VK_NUMPAD0, 0x52},
    {VK_DECIMAL, 0x53},
    {VK_OEM_102, 0x56},
    {VK_F11, 0x57},
    {VK_F12, 0x58},
    {VK_HOME, 0x47},
    {VK_UP, 0x48},
    {VK_PRIOR, 0x49},
    {VK_LEFT, 0x4B},
    {VK_RIGHT, 0x4D},
    {VK_END, 0x4F},
    {VK_DOWN, 0x50},
    {VK_NEXT, 0x51},
    {VK_INSERT, 0x52},
};

constexpr std::array<ScanCode, 7> kMoreScanCodes = {{
    {VK_DELETE, 0x53},
    {VK_LWIN, 0x5B},
    {VK_RWIN, 0x5C},
    {VK_APPS, 0x5D},
    {VK_SNAPSHOT, 0x37},
    {VK_DIVIDE, 0x35},
    {VK_PAUSE, 0x45},
}};

constexpr std::array<std::pair<UINT, char>, 11> kPunctuation = {{
    {VK_OEM_1, ';'},
    {VK_OEM_PLUS, '='},
    {VK_OEM_COMMA, ','},
    {VK_OEM_MINUS, '-'},
    {VK_OEM_PERIOD, '.'},
    {VK_OEM_2, '/'},
    {VK_OEM_3, '`'},
    {VK_OEM_4, '['},
    {VK_OEM_5, '\\'},
    {VK_OEM_6, ']'},
    {VK_OEM_7, '\''},
}};

char Shifted(char unshifted) {
    constexpr const char* kPlain = "1234567890;=,-./`[\\]'";
    constexpr const char* kShift = "!@#$%^&*():+<_>?~{|}\"";
    for (int i = 0; kPlain[i] != '\0'; ++i) {
        if (kPlain[i] == unshifted) {
            return kShift[i];
        }
    }
    return unshifted;
}

}  // namespace

UINT ScanCodeFor(UINT virtualKey) {
    for (const ScanCode& entry : kScanCodes) {
        if (entry.virtualKey == virtualKey) {
            return entry.scanCode;
        }
    }
    for (const ScanCode& entry : kMoreScanCodes) {
        if (entry.virtualKey == virtualKey) {
            return entry.scanCode;
        }
    }
    return 0;
}

UINT VirtualKeyForScanCode(UINT scanCode) {
    for (const ScanCode& entry : kScanCodes) {
        if (entry.scanCode == scanCode) {
            return GenericVirtualKey(entry.virtualKey);
        }
    }
    return 0;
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

UINT UnshiftedCharacter(UINT virtualKey) {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
        return virtualKey;
    }
    if (virtualKey >= static_cast<UINT>(VK_NUMPAD0) &&
        virtualKey <= static_cast<UINT>(VK_NUMPAD9)) {
        return '0' + (virtualKey - VK_NUMPAD0);
    }
    switch (virtualKey) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return '\b';
        case VK_ESCAPE:
            return 0x1B;
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        case VK_OEM_102:
            return '\\';
        default:
            break;
    }
    for (const auto& [key, character] : kPunctuation) {
        if (key == virtualKey) {
            return static_cast<UINT>(character);
        }
    }
    return 0;
}

char CharacterFor(UINT virtualKey, bool shift, bool control, bool capsLock) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        if (control) {
            return static_cast<char>(virtualKey - 'A' + 1);
        }
        const bool upper = shift != capsLock;
        return static_cast<char>(upper ? virtualKey : std::tolower(static_cast<int>(virtualKey)));
    }
    const UINT plain = UnshiftedCharacter(virtualKey);
    if (plain == 0 || control) {
        return 0;
    }
    const bool keypad =
        (virtualKey >= static_cast<UINT>(VK_NUMPAD0) && virtualKey <= static_cast<UINT>(VK_DIVIDE));
    if (shift && !keypad) {
        return Shifted(static_cast<char>(plain));
    }
    return static_cast<char>(plain);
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

// Keyboard layouts: the US layout, and two with AltGr and dead keys: US-International and
// German. A layout
// says which virtual key each key sends, its scan code, and the characters it makes (Windows-1252
// text), alone, with Shift and with AltGr; a dead key makes no character by itself but marks the
// next one (^ then e is ê).
#pragma once

#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace zr::sim {

// One key of the main block: what it sends and what it types.
struct LayoutKey {
    UINT virtualKey;
    UINT scanCode;
    char plain;
    char shifted;
    char altGr = 0;
    bool plainDead = false;
    bool shiftedDead = false;
};

class KeyLayout {
public:
    // "00000409" (US), "00020409" (US-International) or "00000407" (German); any other name
    // gives the US layout.
    static const KeyLayout& Named(std::string_view id);

    // Right Alt is AltGr: the system adds a left Ctrl to it, as Ctrl+Alt.
    bool HasAltGr() const { return m_hasAltGr; }

    // The set-1 scan code of a virtual key (0 when the layout has none).
    UINT ScanCodeFor(UINT virtualKey) const;
    // The virtual key of a scan code, not telling left from right.
    UINT VirtualKeyForScanCode(UINT scanCode) const;
    // MAPVK_VK_TO_CHAR: the unshifted character, letters in upper case, a dead key's with the
    // top bit set; 0 for none.
    UINT CharacterCode(UINT virtualKey) const;

    // What TranslateMessage makes of a key with the given modifiers: a character, a dead key's
    // mark, or nothing (0).
    struct Character {
        char value = 0;
        bool dead = false;
    };
    Character CharacterFor(UINT virtualKey, bool shift, bool control, bool altGr,
                           bool capsLock) const;
    // A dead key's mark on the next character ('^' and 'e' give 'ê'); 0 when they do not
    // combine.
    static char Compose(char mark, char base);

    // The key presses that type a character, a dead key's first where the character needs one;
    // empty when the layout cannot type it.
    struct Stroke {
        UINT virtualKey;
        bool shift;
        bool altGr;
    };
    std::vector<Stroke> StrokesFor(char character) const;

private:
    KeyLayout(std::vector<LayoutKey> keys, bool hasAltGr);
    const LayoutKey* Find(UINT virtualKey) const;

    std::vector<LayoutKey> m_keys;
    bool m_hasAltGr;
};

// Keys Windows reports with LLKHF_EXTENDED (right Ctrl and Alt, the navigation block, ...).
bool IsExtendedKey(UINT virtualKey);
// Left/right modifier keys as window messages carry them (VK_SHIFT, VK_CONTROL, VK_MENU).
UINT GenericVirtualKey(UINT virtualKey);
// A generic modifier pressed by the scripted user becomes the left-hand key.
UINT PhysicalVirtualKey(UINT virtualKey);

// The scan code low-level hooks see for the left Ctrl that AltGr adds.
inline constexpr UINT kAltGrControlScanCode = 0x21D;

}  // namespace zr::sim

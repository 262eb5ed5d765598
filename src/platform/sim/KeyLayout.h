// The US keyboard layout: scan codes, which keys are extended, and the characters keys make.
#pragma once

#include "platform/Input.h"

namespace zr::sim {

// The set-1 scan code of a virtual key (0 when the layout has none).
UINT ScanCodeFor(UINT virtualKey);
// The virtual key of a scan code, not telling left from right.
UINT VirtualKeyForScanCode(UINT scanCode);
// Keys Windows reports with LLKHF_EXTENDED (right Ctrl and Alt, the navigation block, ...).
bool IsExtendedKey(UINT virtualKey);
// MAPVK_VK_TO_CHAR: the unshifted character, letters in upper case; 0 for none.
UINT UnshiftedCharacter(UINT virtualKey);
// The character TranslateMessage makes from a key with the given modifiers; 0 for none.
char CharacterFor(UINT virtualKey, bool shift, bool control, bool capsLock);
// Left/right modifier keys as window messages carry them (VK_SHIFT, VK_CONTROL, VK_MENU).
UINT GenericVirtualKey(UINT virtualKey);
// A generic modifier pressed by the scripted user becomes the left-hand key.
UINT PhysicalVirtualKey(UINT virtualKey);

}  // namespace zr::sim

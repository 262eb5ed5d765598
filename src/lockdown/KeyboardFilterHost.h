// What the keyboard filter reads from the running application for each key event. The
// application object implements it; tests supply their own.
#pragma once

#include "lockdown/KeyboardFilterRules.h"
#include "platform/Types.h"

namespace zr {

class KeyboardFilterHost {
public:
    virtual ~KeyboardFilterHost() = default;

    // The script bridge's settings, the error-page flags and keyboardFilterActive, as they are
    // now.
    virtual KeyboardFilterSettings ReadSettings() = 0;
    // The element holding the focus: in the pop-up whose window contains the focus window, else
    // in the main view.
    virtual FocusedElement ReadFocusedElement() = 0;
    // Where the print and back commands go (null: nowhere).
    virtual HWND MainViewWindow() = 0;
    virtual HWND MainFrameWindow() = 0;
};

}  // namespace zr

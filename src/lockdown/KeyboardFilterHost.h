// What the keyboard filter reads from the running application. The settings are read on the
// filter's own thread for each key event; the focused element and the windows are read on the
// user-interface thread, which keeps the filter's copy of them current. The application object
// implements it; tests supply their own.
#pragma once

#include <string_view>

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
    // Appends one stamped line to the diagnostic log (from the filter's thread).
    virtual void WriteLogLine(std::string_view line) = 0;
};

}  // namespace zr

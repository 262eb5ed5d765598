// The keyboard filter's process-wide state: the hook procedure is a plain function that the
// platform calls, so what it remembers between events lives here.
#pragma once

#include <memory>

#include "platform/Types.h"

namespace zr {

class KeyboardFilterHost;
class KeyboardFilterThread;

// The filter's thread, deleted by the lockdown's own function (this layer cannot see the class).
using OwnedKeyboardFilterThread =
    std::unique_ptr<KeyboardFilterThread, void (*)(KeyboardFilterThread*)>;

struct KeyboardFilterState {
    // The installed hook; null while none is. Written only by the filter's thread while it runs.
    HHOOK hook = nullptr;
    // 1 while a Windows key or the Application key is down.
    LONG winKeyHeld = 0;
    // The left Ctrl that the system adds to AltGr is down (it is no Ctrl of the user's).
    bool altGrControlDown = false;
    KeyboardFilterHost* host = nullptr;  // set while the filter is installed
    // The thread that owns the hook and runs its message loop; null while none runs.
    OwnedKeyboardFilterThread thread{nullptr, nullptr};
};

}  // namespace zr

// The keyboard filter's process-wide state: the hook procedure is a plain function that the
// platform calls, so what it remembers between events lives here.
#pragma once

#include "platform/Types.h"

namespace zr {

class KeyboardFilterHost;

struct KeyboardFilterState {
    HHOOK hook = nullptr;  // null while no filter is installed
    // 1 while a Windows key or the Application key is down.
    LONG winKeyHeld = 0;
    KeyboardFilterHost* host = nullptr;  // set while the filter is installed
};

}  // namespace zr

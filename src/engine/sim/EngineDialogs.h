// The engine's own boxes (alert, confirm, the script-error question, the print dialog). On the
// simulated desktop they are message boxes the scripted user answers.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr::engine::sim {

class EngineDialogs {
public:
    virtual ~EngineDialogs() = default;
    // Shows a box with MessageBox's types and returns the button pressed (IDOK, IDYES ...).
    virtual int ShowBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                        UINT type) = 0;
};

}  // namespace zr::engine::sim

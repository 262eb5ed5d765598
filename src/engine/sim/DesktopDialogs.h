// The engine's boxes on the simulated desktop: message boxes that the scripted user answers,
// owned by the top-level window around the control.
#pragma once

#include "engine/sim/EngineDialogs.h"

namespace zr::engine::sim {

class DesktopDialogs : public EngineDialogs {
public:
    int ShowBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                UINT type) override;
};

}  // namespace zr::engine::sim

#include "engine/EngineDesktopFixture.h"

#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr::engine::testing {

void EngineDesktopFixture::PumpFor(int milliseconds) {
    // An empty PeekMessageA costs the desktop a millisecond, so the clock moves on.
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    MSG message{};
    while (GetTickCount() < end) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace zr::engine::testing

#include "engine/sim/DesktopDialogs.h"

#include "platform/Text.h"
#include "platform/User.h"

namespace zr::engine::sim {

int DesktopDialogs::ShowBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                            UINT type) {
    // A box belongs to a top-level window, not to the control inside it.
    while (owner != nullptr && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) != 0) {
        owner = GetParent(owner);
    }
    const std::string narrowText = WideToAnsi(text);
    const std::string narrowCaption = WideToAnsi(caption);
    return MessageBoxA(owner, narrowText.c_str(), narrowCaption.c_str(), type);
}

}  // namespace zr::engine::sim

#include "platform/sim/Toolbars.h"

namespace zr::sim {

int Toolbar::IndexOf(int command) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].command == command) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const Toolbar* Toolbars::Find(HWND hwnd) const {
    const auto found = m_toolbars.find(hwnd);
    return found != m_toolbars.end() ? &found->second : nullptr;
}

}  // namespace zr::sim

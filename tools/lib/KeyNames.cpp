// The names a scenario gives keys: the virtual-key names without their VK_ prefix, with the
// spellings people use for the same keys (ENTER, CTRL, ALT, ESC).
#include <string>

#include "lib/Scenario.h"
#include "platform/Input.h"

namespace zr::tools {

UINT VirtualKeyNamed(std::string_view name) {
    constexpr std::pair<std::string_view, UINT> kNames[] = {
        {"BACK", VK_BACK},
        {"TAB", VK_TAB},
        {"RETURN", VK_RETURN},
        {"ENTER", VK_RETURN},
        {"SHIFT", VK_SHIFT},
        {"CONTROL", VK_CONTROL},
        {"CTRL", VK_CONTROL},
        {"ALT", VK_MENU},
        {"MENU", VK_MENU},
        {"PAUSE", VK_PAUSE},
        {"ESCAPE", VK_ESCAPE},
        {"ESC", VK_ESCAPE},
        {"SPACE", VK_SPACE},
        {"PRIOR", VK_PRIOR},
        {"NEXT", VK_NEXT},
        {"END", VK_END},
        {"HOME", VK_HOME},
        {"LEFT", VK_LEFT},
        {"UP", VK_UP},
        {"RIGHT", VK_RIGHT},
        {"DOWN", VK_DOWN},
        {"SNAPSHOT", VK_SNAPSHOT},
        {"INSERT", VK_INSERT},
        {"DELETE", VK_DELETE},
        {"LWIN", VK_LWIN},
        {"RWIN", VK_RWIN},
        {"APPS", VK_APPS},
        {"LSHIFT", VK_LSHIFT},
        {"RSHIFT", VK_RSHIFT},
        {"LCONTROL", VK_LCONTROL},
        {"RCONTROL", VK_RCONTROL},
        {"LALT", VK_LMENU},
        {"RALT", VK_RMENU},
    };
    for (const auto& [keyName, key] : kNames) {
        if (name == keyName) {
            return key;
        }
    }
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        return static_cast<UINT>(name[0]);
    }
    constexpr UINT kFirstFunctionKey = VK_F1;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') {
                number = 0;
                break;
            }
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= 24) {
            return kFirstFunctionKey + static_cast<UINT>(number - 1);
        }
    }
    throw ScenarioError("unknown key \"" + std::string(name) + "\"");
}

}  // namespace zr::tools

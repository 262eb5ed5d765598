// Window classes: the program's, per module, and the system's built-in ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/User.h"
#include "platform/sim/WindowClass.h"

namespace zr::sim {

class ClassRegistry {
public:
    // RegisterClassExA: 0 with the last error set on failure.
    ATOM Register(const WNDCLASSEXA& wc, DWORD& error);
    bool Unregister(LPCSTR name, HINSTANCE instance, DWORD& error);
    // The class CreateWindowExA would use: the module's own first, then the system's.
    std::shared_ptr<const WindowClass> Find(LPCSTR name, HINSTANCE instance) const;
    std::shared_ptr<const WindowClass> FindSystem(std::string_view name) const;

    // RegisterWindowMessageA: registered messages share the atoms' numbers (0xC000 upward);
    // the same name, in any letter case, gives the same number.
    UINT RegisterMessage(std::string_view name);

    // A built-in class; `procedure` is its window procedure.
    void RegisterSystem(std::string_view name, WNDPROC procedure, int windowExtra, UINT style);

private:
    static bool NameMatches(const WindowClass& windowClass, LPCSTR name);

    std::vector<std::shared_ptr<WindowClass>> m_classes;
    std::vector<std::pair<std::string, UINT>> m_messages;
    ATOM m_nextAtom = 0xC000;
};


}  // namespace zr::sim

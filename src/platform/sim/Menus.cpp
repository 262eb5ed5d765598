#include "platform/sim/Menus.h"

#include <memory>

#include "platform/Input.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Messages.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {

Menus::Menus(Desktop& desktop) : m_desktop(desktop) {}

bool Menus::ResourceId(LPCSTR name, std::uint32_t& id) {
    if (name == nullptr || !IS_INTRESOURCE(name)) {
        return false;  // the embedded resources are named by number only
    }
    id = static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(name));
    return true;
}

HMENU Menus::Load(LPCSTR name, DWORD& error) {
    std::uint32_t id = 0;
    const auto items = ResourceId(name, id) ? resources::FindMenu(id) : std::nullopt;
    if (!items) {
        error = ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    auto menu = std::make_unique<Menu>();
    menu->items.assign(items->begin(), items->end());
    return m_menus.Add(std::move(menu));
}

bool Menus::Destroy(HMENU menu) {
    if (m_menus.Remove(menu) == nullptr) {
        m_desktop.SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    // A window keeps no dangling menu.
    for (HWND hwnd : m_desktop.tree().AllHandles()) {
        if (Window* window = m_desktop.tree().Find(hwnd); window && window->menu == menu) {
            window->menu = nullptr;
        }
    }
    return true;
}

const std::vector<resources::MenuItem>* Menus::Items(HMENU menu) const {
    const Menu* found = m_menus.Find(menu);
    return found ? &found->items : nullptr;
}

HACCEL Menus::LoadAccelerators(LPCSTR name, DWORD& error) {
    std::uint32_t id = 0;
    const auto entries = ResourceId(name, id) ? resources::FindAccelerators(id) : std::nullopt;
    if (!entries) {
        error = ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    for (const resources::Accelerator& entry : *entries) {
        table->entries.push_back({entry.flags, entry.key, entry.command});
    }
    return m_accelerators.Add(std::move(table));
}

HACCEL Menus::CreateAccelerators(const ACCEL* entries, int count, DWORD& error) {
    if (entries == nullptr || count <= 0) {
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    return m_accelerators.Add(std::move(table));
}

bool Menus::DestroyAccelerators(HACCEL table) {
    return m_accelerators.Remove(table) != nullptr;
}

int Menus::Translate(HWND hwnd, HACCEL table, const MSG& msg, DWORD& error) {
    const AcceleratorTable* accelerators = m_accelerators.Find(table);
    if (accelerators == nullptr) {
        error = ERROR_INVALID_ACCEL_HANDLE;
        return 0;
    }
    if (m_desktop.tree().Find(hwnd) == nullptr) {
        error = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyMessage && !charMessage) {
        return 0;
    }
    const Keyboard& keyboard = m_desktop.keyboard();
    BYTE modifiers = 0;
    if (keyboard.KeyState(VK_SHIFT) & 0x8000) {
        modifiers |= FSHIFT;
    }
    if (keyboard.KeyState(VK_CONTROL) & 0x8000) {
        modifiers |= FCONTROL;
    }
    if (keyboard.KeyState(VK_MENU) & 0x8000) {
        modifiers |= FALT;
    }
    for (const ACCEL& entry : accelerators->entries) {
        bool matches = false;
        if (entry.fVirt & FVIRTKEY) {
            matches = keyMessage && entry.key == msg.wParam &&
                      (entry.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers;
        } else {
            matches = charMessage && entry.key == msg.wParam &&
                      ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
        }
        if (matches) {
            m_desktop.messages().Send(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}

}  // namespace zr::sim

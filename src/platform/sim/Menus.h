// Menus and accelerator tables, loaded from the program's resources or built in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/User.h"
#include "platform/sim/HandleTable.h"
#include "resources/Resources.h"

namespace zr::sim {

class Desktop;

class Menus {
public:
    explicit Menus(Desktop& desktop);

    HMENU Load(LPCSTR name, DWORD& error);
    bool Destroy(HMENU menu);
    bool IsMenu(HMENU menu) const { return m_menus.Find(menu) != nullptr; }
    // The items of a menu (tests look at what a window's menu holds).
    const std::vector<resources::MenuItem>* Items(HMENU menu) const;

    HACCEL LoadAccelerators(LPCSTR name, DWORD& error);
    HACCEL CreateAccelerators(const ACCEL* entries, int count, DWORD& error);
    bool DestroyAccelerators(HACCEL table);
    // TranslateAcceleratorA: sends WM_COMMAND (HIWORD 1) for a matching key; non-zero then.
    int Translate(HWND hwnd, HACCEL table, const MSG& msg, DWORD& error);

private:
    struct Menu {
        std::vector<resources::MenuItem> items;
    };
    struct AcceleratorTable {
        std::vector<ACCEL> entries;
    };

    static bool ResourceId(LPCSTR name, std::uint32_t& id);

    Desktop& m_desktop;
    HandleTable<Menu, HMENU> m_menus{0x8000};
    HandleTable<AcceleratorTable, HACCEL> m_accelerators{0xA000};
};

}  // namespace zr::sim

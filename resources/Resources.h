// The program's resources as the portable build embeds them: string table, file version,
// dialog templates, toolbars, menus, accelerator tables and bitmaps. Generated from the
// descriptions in resources/*.json by scripts/gen-resources.py; the Windows build compiles the
// same descriptions into its .rc script instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zr::resources {

struct FileVersion {
    std::uint16_t major;
    std::uint16_t minor;
    std::uint16_t build;
    std::uint16_t revision;
};

// The four-part version of the VERSION file.
FileVersion GetFileVersion();

// The string-table entry with this identifier, if the table has one.
std::optional<std::string_view> FindString(std::uint32_t id);

// A dialog template; positions and sizes in dialog units, as in a .rc script.
struct DialogControl {
    std::string_view className;  // "BUTTON", "STATIC", ...
    std::string_view text;
    std::uint16_t id;
    std::uint32_t style;  // WS_* | BS_* | SS_* as in the .rc script, WS_CHILD | WS_VISIBLE included
    std::int16_t x, y, cx, cy;
};
struct DialogTemplate {
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
    std::string_view caption;
    std::string_view fontName;  // empty without DS_SETFONT
    std::uint16_t fontPoints;
    std::span<const DialogControl> controls;
};
const DialogTemplate* FindDialog(std::uint32_t id);

// A toolbar resource: button size and the command of each button in order (0 = separator).
struct Toolbar {
    std::uint16_t buttonWidth;
    std::uint16_t buttonHeight;
    std::span<const std::uint16_t> commands;
};
const Toolbar* FindToolbar(std::uint32_t id);

// An accelerator table entry (ACCEL: FVIRTKEY | FALT | FCONTROL | FSHIFT, key, command).
struct Accelerator {
    std::uint8_t flags;
    std::uint16_t key;
    std::uint16_t command;
};
std::optional<std::span<const Accelerator>> FindAccelerators(std::uint32_t id);

// A menu: items in order; depth 0 is the menu bar, a popup's items follow it one level deeper.
struct MenuItem {
    std::uint8_t depth;
    std::string_view text;  // empty for a separator
    std::uint16_t command;  // 0 for a popup or a separator
    bool popup;
};
std::optional<std::span<const MenuItem>> FindMenu(std::uint32_t id);

// A bitmap resource as RT_BITMAP holds it: BITMAPINFOHEADER, colour table, pixel rows.
std::optional<std::span<const std::uint8_t>> FindBitmap(std::uint32_t id);

}  // namespace zr::resources

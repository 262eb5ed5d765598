#!/usr/bin/env python3
"""Generates the program's resources from their readable descriptions (resources/*.json).

Writes, into the output folder:
  EmbeddedResources.cpp      the tables the portable build embeds (resources/Resources.h)
  resources/ResourceIds.h    the symbolic identifiers, for C++ code
  zeruru.rc                  the resource script of the Windows build
  bitmap<id>.bmp             the bitmaps the script names (drawn by scripts/resource_bitmaps.py)
  zeruru.ico                 the program's icon (drawn by scripts/resource_icon.py)
  zeruru.exe.manifest        the application manifest, with the program's version filled in

Every description is checked first; a mistake stops the build with a message naming it.
"""
import argparse
import json
import os

from resource_bitmaps import (BitmapError, bitmap_cpp, rc_bitmap_lines, read_bitmaps,
                              write_bitmap_files)
from resource_icon import icon_file, read_icon

ICON_FILE = "zeruru.ico"
MANIFEST_FILE = "zeruru.exe.manifest"
# The resource type and identifier under which Windows reads a program's own manifest.
RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1

STYLES = {
    "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_VISIBLE": 0x10000000,
    "WS_DISABLED": 0x08000000, "WS_CAPTION": 0x00C00000, "WS_BORDER": 0x00800000,
    "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000, "WS_GROUP": 0x00020000,
    "WS_TABSTOP": 0x00010000,
    "DS_ABSALIGN": 0x0001, "DS_3DLOOK": 0x0004, "DS_SETFONT": 0x0040, "DS_MODALFRAME": 0x0080,
    "DS_CENTER": 0x0800,
    "BS_PUSHBUTTON": 0x0000, "BS_DEFPUSHBUTTON": 0x0001,
    "SS_LEFT": 0x0000, "SS_CENTER": 0x0001, "SS_NOPREFIX": 0x0080,
}
# Identifiers the system defines; controls may name them.
SYSTEM_IDS = {"IDOK": 1, "IDCANCEL": 2, "IDC_STATIC": -1}
VIRTUAL_KEYS = dict({"VK_F%d" % n: 0x6F + n for n in range(1, 13)},
                    VK_RETURN=0x0D, VK_ESCAPE=0x1B, VK_DELETE=0x2E, VK_BACK=0x08)
MODIFIERS = {"ALT": (0x10, "ALT"), "CONTROL": (0x08, "CONTROL"), "SHIFT": (0x04, "SHIFT")}
FVIRTKEY = 0x01


class DescriptionError(Exception):
    pass


def c_string(text):
    out = []
    for byte in text.encode("cp1252"):
        ch = chr(byte)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            out.append('\\x%02X""' % byte)
    return '"' + "".join(out) + '"'


def rc_string(text):
    out = []
    for ch in text:
        if ch == '"':
            out.append('""')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def write_bytes_if_changed(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def load(folder, name, key):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return json.load(f)[key]


class Symbols:
    """The symbolic names of all identifiers; one name has one value everywhere."""

    def __init__(self):
        self.values = {}

    def define(self, name, value, where):
        if not name.isidentifier():
            raise DescriptionError("%s: %r is not a symbolic name" % (where, name))
        if self.values.get(name, value) != value:
            raise DescriptionError("%s: %s is %d here but %d elsewhere"
                                   % (where, name, value, self.values[name]))
        self.values[name] = value

    def resolve(self, reference, where):
        if isinstance(reference, int):
            return reference
        if reference in SYSTEM_IDS:
            return SYSTEM_IDS[reference]
        if reference not in self.values:
            raise DescriptionError("%s: unknown identifier %r" % (where, reference))
        return self.values[reference]


def check_unique(items, what):
    ids = [item["id"] for item in items]
    if len(ids) != len(set(ids)):
        raise DescriptionError("%s: an identifier appears twice" % what)


def style_value(names, where):
    value = 0
    for name in names:
        if name not in STYLES:
            raise DescriptionError("%s: unknown style %s" % (where, name))
        value |= STYLES[name]
    return value


def word(value, where):
    if not -0x8000 <= value <= 0xFFFF:
        raise DescriptionError("%s: %d does not fit a 16-bit identifier" % (where, value))
    return value & 0xFFFF


def read_descriptions(folder):
    symbols = Symbols()
    strings = load(folder, "strings.json", "strings")
    dialogs = load(folder, "dialogs.json", "dialogs")
    accelerators = load(folder, "accelerators.json", "tables")
    menus = load(folder, "menu.json", "menus")
    toolbars = load(folder, "toolbar.json", "toolbars")
    bitmaps = load(folder, "bitmaps.json", "bitmaps")
    for items, what in ((strings, "strings.json"), (dialogs, "dialogs.json"),
                        (accelerators, "accelerators.json"), (menus, "menu.json"),
                        (toolbars, "toolbar.json"), (bitmaps, "bitmaps.json")):
        check_unique(items, what)
        for item in items:
            symbols.define(item["name"], item["id"], what)
    for s in strings:
        try:
            s["text"].encode("cp1252")
        except UnicodeEncodeError:
            raise DescriptionError("strings.json: text of %d is not Windows-1252" % s["id"])
    for d in dialogs:
        where = "dialogs.json %d" % d["id"]
        d["styleValue"] = style_value(d["style"], where)
        if "font" in d:
            d["styleValue"] |= STYLES["DS_SETFONT"]
        if len(d["rect"]) != 4:
            raise DescriptionError("%s: rect needs x, y, width and height" % where)
        for c in d["controls"]:
            if "name" in c:
                symbols.define(c["name"], c["id"], where)
            c["idValue"] = word(symbols.resolve(c["id"], where), where)
            c["styleValue"] = (style_value(c["style"], where) | STYLES["WS_CHILD"]
                               | STYLES["WS_VISIBLE"])
            if len(c["rect"]) != 4:
                raise DescriptionError("%s: a control's rect needs four numbers" % where)
    for table in accelerators:
        where = "accelerators.json %d" % table["id"]
        for entry in table["entries"]:
            if entry["key"] not in VIRTUAL_KEYS:
                raise DescriptionError("%s: unknown key %s" % (where, entry["key"]))
            flags = FVIRTKEY
            for modifier in entry["modifiers"]:
                if modifier not in MODIFIERS:
                    raise DescriptionError("%s: unknown modifier %s" % (where, modifier))
                flags |= MODIFIERS[modifier][0]
            entry["flags"] = flags
            entry["keyValue"] = VIRTUAL_KEYS[entry["key"]]
            entry["commandValue"] = word(symbols.resolve(entry["command"], where), where)
    for menu in menus:
        menu["flat"] = flatten_menu(menu["items"], 0, symbols, "menu.json %d" % menu["id"])
    for toolbar in toolbars:
        where = "toolbar.json %d" % toolbar["id"]
        toolbar["commandValues"] = [0 if b == "SEPARATOR" else word(symbols.resolve(b, where),
                                                                    where)
                                    for b in toolbar["buttons"]]
    return {"symbols": symbols, "strings": sorted(strings, key=lambda s: s["id"]),
            "dialogs": dialogs, "accelerators": accelerators, "menus": menus,
            "toolbars": toolbars, "bitmaps": read_bitmaps(folder)}


def flatten_menu(items, depth, symbols, where):
    flat = []
    for item in items:
        if "popup" in item:
            flat.append({"depth": depth, "text": item["popup"], "command": 0, "popup": True})
            flat.extend(flatten_menu(item["items"], depth + 1, symbols, where))
        elif "command" in item:
            flat.append({"depth": depth, "text": item["text"],
                         "command": word(symbols.resolve(item["command"], where), where),
                         "popup": False})
        else:
            flat.append({"depth": depth, "text": "", "command": 0, "popup": False})
    return flat


def resource_ids_header(symbols):
    lines = ["// Generated by scripts/gen-resources.py from resources/*.json. Do not edit.",
             "#pragma once", "", "#include <cstdint>", "", "namespace zr::resources {", ""]
    for name, value in sorted(symbols.values.items(), key=lambda item: (item[1], item[0])):
        lines.append("inline constexpr std::uint32_t %s = %d;" % (name, value))
    lines += ["", "}  // namespace zr::resources", ""]
    return "\n".join(lines)


def embedded_cpp(d, version):
    cpp = ["// Generated by scripts/gen-resources.py from resources/*.json. Do not edit.",
           '#include "resources/Resources.h"', "", "#include <algorithm>", "#include <iterator>",
           "", "namespace zr::resources {", "namespace {", "",
           "struct StringEntry {", "    std::uint32_t id;", "    std::string_view text;", "};",
           "", "constexpr StringEntry kStrings[] = {"]
    for s in d["strings"]:
        cpp.append("    {%d, %s}," % (s["id"], c_string(s["text"])))
    cpp += ["};", ""]

    for dialog in d["dialogs"]:
        if dialog["controls"]:
            cpp.append("constexpr DialogControl kDialog%dControls[] = {" % dialog["id"])
            for c in dialog["controls"]:
                cpp.append("    {%s, %s, %d, 0x%08X, %d, %d, %d, %d}," % (
                    c_string(c["class"]), c_string(c["text"]), c["idValue"], c["styleValue"],
                    *c["rect"]))
            cpp += ["};", ""]
    cpp += ["struct DialogEntry {", "    std::uint32_t id;", "    DialogTemplate dialog;", "};",
            "", "constexpr DialogEntry kDialogs[] = {"]
    for dialog in d["dialogs"]:
        font = dialog.get("font", {"name": "", "points": 0})
        controls = ("std::span<const DialogControl>(kDialog%dControls)" % dialog["id"]
                    if dialog["controls"] else "std::span<const DialogControl>()")
        cpp.append("    {%d, {0x%08X, 0x%08X, %d, %d, %d, %d, %s, %s, %d, %s}}," % (
            dialog["id"], dialog["styleValue"], 0, *dialog["rect"], c_string(dialog["caption"]),
            c_string(font["name"]), font["points"], controls))
    cpp += ["};", ""]

    for toolbar in d["toolbars"]:
        cpp.append("constexpr std::uint16_t kToolbar%dCommands[] = {%s};" % (
            toolbar["id"], ", ".join(str(v) for v in toolbar["commandValues"])))
    cpp += ["", "struct ToolbarEntry {", "    std::uint32_t id;", "    Toolbar toolbar;", "};",
            "", "constexpr ToolbarEntry kToolbars[] = {"]
    for toolbar in d["toolbars"]:
        cpp.append("    {%d, {%d, %d, std::span<const std::uint16_t>(kToolbar%dCommands)}}," % (
            toolbar["id"], toolbar["buttonWidth"], toolbar["buttonHeight"], toolbar["id"]))
    cpp += ["};", ""]

    for table in d["accelerators"]:
        cpp.append("constexpr Accelerator kAccelerators%d[] = {" % table["id"])
        for entry in table["entries"]:
            cpp.append("    {0x%02X, 0x%02X, %d}," % (entry["flags"], entry["keyValue"],
                                                     entry["commandValue"]))
        cpp += ["};", ""]
    cpp += ["struct AcceleratorEntry {", "    std::uint32_t id;",
            "    std::span<const Accelerator> entries;", "};", "",
            "constexpr AcceleratorEntry kAcceleratorTables[] = {"]
    for table in d["accelerators"]:
        cpp.append("    {%d, std::span<const Accelerator>(kAccelerators%d)}," % (table["id"],
                                                                               table["id"]))
    cpp += ["};", ""]

    for menu in d["menus"]:
        cpp.append("constexpr MenuItem kMenu%d[] = {" % menu["id"])
        for item in menu["flat"]:
            cpp.append("    {%d, %s, %d, %s}," % (item["depth"], c_string(item["text"]),
                                                 item["command"],
                                                 "true" if item["popup"] else "false"))
        cpp += ["};", ""]
    cpp += ["struct MenuEntry {", "    std::uint32_t id;", "    std::span<const MenuItem> items;",
            "};", "", "constexpr MenuEntry kMenus[] = {"]
    for menu in d["menus"]:
        cpp.append("    {%d, std::span<const MenuItem>(kMenu%d)}," % (menu["id"], menu["id"]))
    cpp += ["};", ""]

    cpp += ["// The entry with this identifier in a table of entries that carry an id.",
            "template <typename Entry, std::size_t Count>",
            "const Entry* FindEntry(const Entry (&table)[Count], std::uint32_t id) {",
            "    const auto* found = std::find_if(std::begin(table), std::end(table),",
            "                                     [id](const Entry& entry) { return entry.id == id; });",
            "    return found == std::end(table) ? nullptr : found;", "}", "",
            "}  // namespace", "",
            "FileVersion GetFileVersion() { return {%d, %d, %d, %d}; }" % tuple(version), "",
            "std::optional<std::string_view> FindString(std::uint32_t id) {",
            "    const auto* found = std::lower_bound(",
            "        std::begin(kStrings), std::end(kStrings), id,",
            "        [](const StringEntry& entry, std::uint32_t key) { return entry.id < key; });",
            "    if (found == std::end(kStrings) || found->id != id) {",
            "        return std::nullopt;", "    }", "    return found->text;", "}", "",
            "const DialogTemplate* FindDialog(std::uint32_t id) {",
            "    const DialogEntry* found = FindEntry(kDialogs, id);",
            "    return found != nullptr ? &found->dialog : nullptr;", "}", "",
            "const Toolbar* FindToolbar(std::uint32_t id) {",
            "    const ToolbarEntry* found = FindEntry(kToolbars, id);",
            "    return found != nullptr ? &found->toolbar : nullptr;", "}", "",
            "std::optional<std::span<const Accelerator>> FindAccelerators(std::uint32_t id) {",
            "    const AcceleratorEntry* found = FindEntry(kAcceleratorTables, id);",
            "    if (found == nullptr) {", "        return std::nullopt;", "    }",
            "    return found->entries;", "}", "",
            "std::optional<std::span<const MenuItem>> FindMenu(std::uint32_t id) {",
            "    const MenuEntry* found = FindEntry(kMenus, id);",
            "    if (found == nullptr) {", "        return std::nullopt;", "    }",
            "    return found->items;", "}", ""] + bitmap_cpp(d["bitmaps"]) + [
            "}  // namespace zr::resources", ""]
    return "\n".join(cpp)


def rc_menu(items, indent):
    lines = []
    pad = " " * indent
    i = 0
    while i < len(items):
        item = items[i]
        if item["popup"]:
            children = []
            j = i + 1
            while j < len(items) and items[j]["depth"] > item["depth"]:
                children.append(items[j])
                j += 1
            lines += [pad + "POPUP " + rc_string(item["text"]), pad + "BEGIN"]
            lines += rc_menu(children, indent + 4)
            lines.append(pad + "END")
            i = j
            continue
        if item["text"]:
            lines.append(pad + "MENUITEM %s, %d" % (rc_string(item["text"]), item["command"]))
        else:
            lines.append(pad + "MENUITEM SEPARATOR")
        i += 1
    return lines


def rc_script(d, version):
    rc = ["// Generated by scripts/gen-resources.py from resources/*.json. Do not edit.",
          "#include <windows.h>", "#pragma code_page(1252)", "",
          "VS_VERSION_INFO VERSIONINFO",
          "FILEVERSION %d,%d,%d,%d" % tuple(version),
          "PRODUCTVERSION %d,%d,%d,%d" % tuple(version),
          "FILEOS VOS_NT_WINDOWS32", "FILETYPE VFT_APP", "BEGIN",
          '    BLOCK "StringFileInfo"', "    BEGIN", '        BLOCK "040904b0"', "        BEGIN",
          '            VALUE "CompanyName", "Ardentis Computing"',
          '            VALUE "FileDescription", "Ardentis Zeruru"',
          '            VALUE "FileVersion", "%d.%d.%d.%d"' % tuple(version),
          '            VALUE "OriginalFilename", "zeruru.exe"',
          '            VALUE "ProductName", "Ardentis Zeruru"',
          '            VALUE "ProductVersion", "%d.%d.%d.%d"' % tuple(version),
          "        END", "    END", '    BLOCK "VarFileInfo"', "    BEGIN",
          '        VALUE "Translation", 0x409, 1200', "    END", "END", "",
          "STRINGTABLE", "BEGIN"]
    for s in d["strings"]:
        rc.append("    %d %s" % (s["id"], rc_string(s["text"])))
    rc += ["END", ""]
    for dialog in d["dialogs"]:
        rc += ["%d DIALOGEX %d, %d, %d, %d" % (dialog["id"], *dialog["rect"]),
               "STYLE 0x%08X" % dialog["styleValue"],
               "CAPTION " + rc_string(dialog["caption"])]
        if "font" in dialog:
            rc.append("FONT %d, %s" % (dialog["font"]["points"],
                                       rc_string(dialog["font"]["name"])))
        rc.append("BEGIN")
        for c in dialog["controls"]:
            control_id = c["idValue"] if c["idValue"] != 0xFFFF else -1
            rc.append("    CONTROL %s, %d, %s, 0x%08X, %d, %d, %d, %d" % (
                rc_string(c["text"]), control_id, rc_string(c["class"]), c["styleValue"],
                *c["rect"]))
        rc += ["END", ""]
    for menu in d["menus"]:
        rc += ["%d MENU" % menu["id"], "BEGIN"] + rc_menu(menu["flat"], 4) + ["END", ""]
    for table in d["accelerators"]:
        rc += ["%d ACCELERATORS" % table["id"], "BEGIN"]
        for entry in table["entries"]:
            options = ["VIRTKEY"] + [MODIFIERS[m][1] for m in entry["modifiers"]]
            rc.append("    0x%02X, %d, %s" % (entry["keyValue"], entry["commandValue"],
                                              ", ".join(options)))
        rc += ["END", ""]
    for toolbar in d["toolbars"]:
        rc += ["%d TOOLBAR %d, %d" % (toolbar["id"], toolbar["buttonWidth"],
                                      toolbar["buttonHeight"]), "BEGIN"]
        for command in toolbar["commandValues"]:
            rc.append("    SEPARATOR" if command == 0 else "    BUTTON %d" % command)
        rc += ["END", ""]
    rc += rc_bitmap_lines(d["bitmaps"])
    rc += ['%d ICON "%s"' % (d["icon"]["id"], ICON_FILE),
           '%d %d "%s"' % (CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST, MANIFEST_FILE), ""]
    return "\n".join(rc)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--input", required=True)
    parser.add_argument("--version-file", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    with open(args.version_file, encoding="utf-8") as f:
        version = [int(part) for part in f.read().strip().split(".")]
    if len(version) != 4 or any(not 0 <= v <= 0xFFFF for v in version):
        raise SystemExit("VERSION must hold four numbers 0..65535 separated by points")
    try:
        descriptions = read_descriptions(args.input)
        descriptions["icon"] = read_icon(args.input)
    except (DescriptionError, BitmapError, KeyError) as error:
        raise SystemExit("gen-resources: %s" % error)
    with open(os.path.join(args.input, MANIFEST_FILE), encoding="utf-8") as f:
        manifest = f.read().replace("@VERSION@", ".".join(str(v) for v in version))

    write_if_changed(os.path.join(args.output, "resources", "ResourceIds.h"),
                     resource_ids_header(descriptions["symbols"]))
    write_if_changed(os.path.join(args.output, "EmbeddedResources.cpp"),
                     embedded_cpp(descriptions, version))
    write_bitmap_files(descriptions["bitmaps"], args.output)
    write_bytes_if_changed(os.path.join(args.output, ICON_FILE), icon_file(descriptions["icon"]))
    write_if_changed(os.path.join(args.output, MANIFEST_FILE), manifest)
    write_if_changed(os.path.join(args.output, "zeruru.rc"), rc_script(descriptions, version))


if __name__ == "__main__":
    main()

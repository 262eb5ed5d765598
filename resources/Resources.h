// The program's resources as the portable build embeds them: string table, file version and,
// as they are added, dialog templates, toolbar, menu, accelerators and bitmaps. Generated from
// the descriptions in resources/*.json by scripts/gen-resources.py; the Windows build compiles
// the same descriptions into its .rc script instead.
#pragma once

#include <cstdint>
#include <optional>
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

}  // namespace zr::resources

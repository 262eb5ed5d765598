// Profile (INI) files are read from the disk, where anyone may have written anything.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/ProfileDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zr::sim::ProfileDocument document = zr::sim::ProfileDocument::Parse(text);
    for (const std::string& section : document.SectionNames()) {
        for (const std::string& key : document.KeyNames(section)) {
            (void)document.Value(section, key);
        }
    }
    document.Set("Auto Upgrade", "Upgrade Check Date", "3/14/2026");
    const std::string written = document.Text();
    // What was written reads back with the value just set.
    if (zr::sim::ProfileDocument::Parse(written).Value("Auto Upgrade", "Upgrade Check Date") !=
        "3/14/2026") {
        __builtin_trap();
    }
    return 0;
}

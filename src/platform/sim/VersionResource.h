// The version resource of a file as GetFileVersionInfoA hands it out and VerQueryValueA reads
// it: the fixed file information ("\"), the translation ("\VarFileInfo\Translation") and the
// string table ("\StringFileInfo\040904b0\FileVersion", ...). The block's layout is this
// simulation's own; the program treats it as opaque, as it must on Windows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Kernel.h"

namespace zr::sim {

struct VersionStrings {
    std::vector<std::pair<std::string, std::string>> entries;  // name, value
};

std::vector<BYTE> BuildVersionResource(WORD major, WORD minor, WORD build, WORD revision,
                                       const VersionStrings& strings);

// The value at `subBlock` (names compare ignoring case), or false.
bool QueryVersionResource(const void* block, const char* subBlock, void** value, UINT* length);

}  // namespace zr::sim

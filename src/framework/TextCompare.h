// Comparing texts as the class library compares names: letter case ignored (single-byte text,
// the C runtime's "C" locale).
#pragma once

#include <string_view>

namespace zr {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zr

// The seam's constants that are pointers (handles such as HKEY_CURRENT_USER, resource names
// such as IDC_ARROW) cannot be compared with the SDK's at compile time; this compares them when
// the program runs. The numeric constants are compared at compile time in SeamConstants.cpp.
#pragma once

#include <string>
#include <vector>

namespace zr::win32 {

// The names of the pointer constants whose value differs from the SDK's (empty when all match).
std::vector<std::string> PointerConstantsDifferingFromSdk();

}  // namespace zr::win32

// The windows hidden when the desktop was concealed, with the placement each had, in ascending
// handle order (the order they are given back in).
#pragma once

#include <map>

#include "platform/Types.h"

namespace zr {

using HiddenWindowTable = std::map<HWND, WINDOWPLACEMENT>;

}  // namespace zr

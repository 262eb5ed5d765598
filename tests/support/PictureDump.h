// Pictures of windows for a person to look at: with ZR_PICTURE_DIR set, a test writes what a
// window shows there as <name>.ppm; otherwise nothing is written.
#pragma once

#include "platform/User.h"
#include "platform/sim/Desktop.h"

namespace zr::test {

void DumpWindowPicture(sim::Desktop& desktop, HWND hwnd, const char* name);

}  // namespace zr::test

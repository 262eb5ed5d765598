// The primary screen's size in pixels: what the pop-up and frame option defaults and their
// percentages are taken of.
#pragma once

namespace zr {

struct ScreenSize {
    int width = 0;
    int height = 0;

    // The primary screen now (SM_CXSCREEN, SM_CYSCREEN).
    static ScreenSize Current();
};

}  // namespace zr

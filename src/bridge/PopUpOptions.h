// The options of a pop-up request, a window-feature string such as
// "href='notes.htm',width=50%,height=300,resizable=yes".
#pragma once

#include <string>
#include <string_view>

#include "common/ScreenSize.h"

namespace zr {

struct PopUpOptions {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    bool resizable = false;
    std::string href;
};

// Left 1/12, top 1/12, width 5/12 and height 7/12 of the screen, not resizable, no address. The
// program takes them once, of the screen it started on.
PopUpOptions DefaultPopUpOptions(const ScreenSize& screen);

// `defaults` overridden by what the text names. Keys are matched by their first letters ignoring
// case ("widths" is "width"); values end at the closing quote or the next blank (commas count as
// blanks); a number ending in "%" is a share of `screen` (the screen now) in whole pixels per
// percent.
PopUpOptions ParsePopUpOptions(std::string_view text, const PopUpOptions& defaults,
                               const ScreenSize& screen);

}  // namespace zr

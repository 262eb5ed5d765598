// The options of a pop-up request, a window-feature string such as
// "href='notes.htm',width=50%,height=300,resizable=yes".
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The primary screen's size in pixels, which the defaults and percentages are taken of.
struct PopUpScreen {
    int width = 0;
    int height = 0;
    static PopUpScreen Current();
};

struct PopUpOptions {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;
    bool resizable = false;
    std::string href;
};

// Left 1/12, top 1/12, width 5/12 and height 7/12 of the screen, not resizable, no address.
PopUpOptions DefaultPopUpOptions(const PopUpScreen& screen);

// The defaults overridden by what the text names. Keys are matched by their first letters
// ignoring case ("widths" is "width"); values end at the closing quote or the next blank (commas
// count as blanks); a number ending in "%" is a share of the screen in whole pixels per percent.
PopUpOptions ParsePopUpOptions(std::string_view text, const PopUpScreen& screen);

}  // namespace zr

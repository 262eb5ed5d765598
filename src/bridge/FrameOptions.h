// The options of the frame window a page opens, such as
// "width=30%,height=100%,position=right,title='Notes',href='notes.htm'".
#pragma once

#include <string>
#include <string_view>

#include "common/ScreenSize.h"

namespace zr {

// The edge of the main browser area the frame and its tab sit against.
enum class FramePosition : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

struct FrameOptions {
    FramePosition position = FramePosition::Top;
    long width = 0;
    long height = 0;
    std::string title = "Frame";
    std::string href;
};

// At the top, width 5/12 and height 7/12 of the screen, titled "Frame", no address. The program
// takes them once, of the screen it started on.
FrameOptions DefaultFrameOptions(const ScreenSize& screen);

// `defaults` overridden by what the text names. Commas become blanks and single quotes double
// ones, everywhere, before the text is split into pairs at blanks (a double-quoted value may
// hold blanks). Keys are exact; a missing or empty value leaves its field alone; width and
// height are numbers, a share of `screen` (the screen now) when the value holds a "%"; the
// position is one of four words in any case, and anything else means the top.
FrameOptions ParseFrameOptions(std::string_view text, const FrameOptions& defaults,
                               const ScreenSize& screen);

}  // namespace zr

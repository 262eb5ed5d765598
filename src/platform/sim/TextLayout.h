// Text measurement and DrawText's line layout on the simulated desktop.
//
// The simulation has no real fonts, so it uses one documented metric in which every character
// of a font is equally wide; layouts are then predictable and a test can count them out:
//   character height h   -lfHeight when negative; lfHeight less a sixth of it (the internal
//                        leading) when positive; 12 when 0 (the system's default size);
//   line height          h + h / 5 when lfHeight <= 0; lfHeight when positive;
//   advance              lfWidth when it is given, else (h + 1) / 2, one more for weights
//                        from 600 (bold); the same for every character, blanks included.
// So "Microsoft Sans Serif" at -10 has lines of 12 pixels and characters 5 pixels wide.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Gdi.h"

namespace zr::sim {

struct TextMetric {
    int characterHeight;
    int lineHeight;
    int advance;
};

TextMetric MetricOf(const LOGFONTA& font);
// GetTextExtentPoint32A: the width of every character (tabs too) and one line's height.
SIZE TextExtent(std::string_view text, const TextMetric& metric);

// One line as DrawText places it, in logical coordinates, before clipping.
struct LaidOutLine {
    std::string text;
    RECT bounds;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int width = 0;   // the widest line
    int height = 0;  // all lines together
};

// DrawText's layout of `text` in `rect`. Understands DT_SINGLELINE, DT_WORDBREAK, DT_CENTER,
// DT_RIGHT, DT_VCENTER and DT_BOTTOM (one line only, as on Windows), DT_EXPANDTABS (stops
// every eight characters) and DT_NOPREFIX. Hard breaks (CR, LF, CR LF) end a line unless
// DT_SINGLELINE. Word breaking splits lines at blanks, dropping the blanks at the break; a
// word wider than the rectangle is split at the last character that fits.
TextLayout LayOutText(std::string_view text, const RECT& rect, UINT format,
                      const TextMetric& metric);

// The text without its prefix characters: "&x" shows x (underlined on Windows), "&&" shows &.
std::string WithoutPrefixes(std::string_view text);

}  // namespace zr::sim

/*
 * Lays a page outline out as running text, with a pen that moves right and wraps at the area's
 * right margin. PaintPage clips to the area, fills it with paper and walks the lines. Text and
 * links are split into words by PaintWords, every other piece becomes a box drawn by PaintControl,
 * and each line ends with a new line whose height follows the heading size. The pen's lineHeight
 * is shared state: PaintPage sets it per line, and both wrapping paths use it.
 */
#include "pictures/PagePainter.h"

#include <algorithm>

#include "pictures/Canvas.h"

namespace zr::tools::pictures {
namespace {

constexpr COLORREF kPaper = 0xFFFFFF;
constexpr COLORREF kInk = 0x202020;
constexpr COLORREF kLink = 0xC04000;  // blue, as links are
constexpr COLORREF kFieldEdge = 0x808080;
constexpr COLORREF kFocus = 0xD77800;  // the focus ring's blue
constexpr COLORREF kButtonFace = 0xE1E1E1;
constexpr COLORREF kFaint = 0x909090;
constexpr double kTextSize = 15;
constexpr double kMargin = 16;
constexpr double kGap = 8;

// Level 1 gives 26, level 2 gives 21, any deeper level 17, and zero or below the body size of 15.
double HeadingSize(int level) {
    return level == 1 ? 26 : level == 2 ? 21 : level > 0 ? 17 : kTextSize;
}

// Where the next piece goes; wraps text at the area's right edge.
struct Pen {
    double x;
    double y;
    // x and y are where the next piece goes; left and right bound the line, and x returns to left
    // at each new line.
    double left;
    double right;
    double lineHeight;
};

void NewLine(Pen& pen) {
    pen.x = pen.left;
    pen.y += pen.lineHeight;
}

// Text broken at blanks to the area's width.
void PaintWords(cairo_t* cairo, Pen& pen, const std::string& text, double size, COLORREF colour,
                Weight weight) {
    // Each word after the first keeps the blank in front of it: "a bc d" splits into "a", " bc"
    // and " d", so each blank is measured with the word that follows it.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start + 1);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        const double width = TextWidth(cairo, word, size, weight);
        // A word wraps only when something is already on the line, so a word wider than the area
        // is drawn alone on its line instead of wrapping without end.
        if (pen.x + width > pen.right && pen.x > pen.left) {
            NewLine(pen);
        }
        // A blank that would start a line is dropped.
        const std::string shown = pen.x == pen.left && word.front() == ' ' ? word.substr(1) : word;
        pen.x += DrawText(cairo, shown, pen.x, pen.y, size, colour, weight, pen.right - pen.left);
        // Only links are underlined: a one-pixel strip just below the text, as wide as the part
        // just drawn.
        if (colour == kLink) {
            FillRect(cairo,
                     {static_cast<LONG>(pen.x - TextWidth(cairo, shown, size, weight)),
                      static_cast<LONG>(pen.y + size + 1), static_cast<LONG>(pen.x),
                      static_cast<LONG>(pen.y + size + 2)},
                     colour);
        }
        start = end;
    }
}

RECT Box(double x, double y, double width, double height) {
    return {static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
            static_cast<LONG>(y + height)};
}

// A focused field gets a second ring one pixel inside in the focus colour, making its frame two
// pixels thick.
void FieldFrame(cairo_t* cairo, const RECT& box, bool focused, COLORREF face = kPaper) {
    FillRect(cairo, box, face);
    OutlineRect(cairo, box, focused ? kFocus : kFieldEdge);
    if (focused) {
        OutlineRect(cairo, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kFocus);
    }
}

// A piece that is a control: drawn as a box at the pen, which moves past it.
void PaintControl(cairo_t* cairo, Pen& pen, const PagePiece& piece) {
    // Boxes are 25 high and start 5 above the pen, which leaves 5 around text that is 15 high.
    const double height = kTextSize + 10;
    // Example with left 16 and right 316: pen.x 116 gets a half gap and becomes 120. A 260-wide
    // field would reach 380, so it moves to x 16 on the next line, and the pen goes on at 284.
    const auto place = [&pen](double width) {
        if (pen.x > pen.left) {
            pen.x += kGap / 2;  // apart from the text before it
        }
        if (pen.x + width > pen.right && pen.x > pen.left) {
            NewLine(pen);
        }
        const double x = pen.x;
        pen.x += width + kGap;
        return x;
    };
    switch (piece.kind) {
        case PagePiece::Kind::TextField:
        case PagePiece::Kind::Select: {
            const double x = place(260);
            const RECT box = Box(x, pen.y - 5, 260, height);
            FieldFrame(cairo, box, piece.focused);
            // A focused field shows a bar after its text as the caret; the text may take 250 of
            // the field's 260.
            DrawText(cairo, piece.text + (piece.focused ? "|" : ""), x + 5, pen.y, kTextSize, kInk,
                     Weight::Normal, 250);
            if (piece.kind == PagePiece::Kind::Select) {
                DrawText(cairo, "v", box.right - 16, pen.y, kTextSize, kInk);
            }
            break;
        }
        case PagePiece::Kind::TextArea: {
            // A text area always starts at the area's left margin. It is at most 520 wide and four
            // text lines tall (72), and its own pen wraps text inside a 6-pixel padding.
            const double width = std::min(520.0, pen.right - pen.left);
            const RECT box = Box(pen.left, pen.y, width, 4 * kTextSize + 12);
            FieldFrame(cairo, box, piece.focused);
            Pen inner{pen.left + 6, pen.y + 5, pen.left + 6, pen.left + width - 6, kTextSize + 4};
            PaintWords(cairo, inner, piece.text + (piece.focused ? "|" : ""), kTextSize, kInk,
                       Weight::Normal);
            // The pen moves below the box, and PaintPage's new line then adds the line's height on
            // top of that.
            pen.y += 4 * kTextSize + 12;
            pen.x = pen.left;
            break;
        }
        case PagePiece::Kind::Button: {
            const double width = TextWidth(cairo, piece.text, kTextSize) + 24;
            const double x = place(width);
            FieldFrame(cairo, Box(x, pen.y - 5, width, height), piece.focused, kButtonFace);
            DrawText(cairo, piece.text, x + 12, pen.y, kTextSize, kInk);
            break;
        }
        case PagePiece::Kind::Radio:
        case PagePiece::Kind::CheckBox: {
            const double x = place(16);
            const double middle = pen.y + kTextSize / 2 + 1;
            cairo_new_path(cairo);
            if (piece.kind == PagePiece::Kind::Radio) {
                // 6.2832 is one full turn, so the arc is a whole circle.
                cairo_arc(cairo, x + 8, middle, 7, 0, 6.2832);
            } else {
                cairo_rectangle(cairo, x + 1, middle - 7, 14, 14);
            }
            SetColour(cairo, kPaper);
            cairo_fill_preserve(cairo);
            SetColour(cairo, piece.focused ? kFocus : kFieldEdge);
            cairo_set_line_width(cairo, 1.5);
            cairo_stroke(cairo);
            // A checked box and a checked radio both get the same filled dot.
            if (piece.checked) {
                cairo_new_path(cairo);
                cairo_arc(cairo, x + 8, middle, 4, 0, 6.2832);
                SetColour(cairo, kInk);
                cairo_fill(cairo);
            }
            break;
        }
        case PagePiece::Kind::File: {
            // The chooser button is as wide as its caption plus 20, and 240 follow it for the file
            // name.
            const double chooser = TextWidth(cairo, "Choose file", kTextSize) + 20;
            const double x = place(chooser + 240);
            FieldFrame(cairo, Box(x, pen.y - 5, chooser, height), piece.focused, kButtonFace);
            DrawText(cairo, "Choose file", x + 10, pen.y, kTextSize, kInk);
            DrawText(cairo, piece.text.empty() ? "No file chosen" : piece.text, x + chooser + 8,
                     pen.y, kTextSize, piece.text.empty() ? kFaint : kInk, Weight::Normal, 230);
            break;
        }
        // Text and links are laid out by PaintWords in PaintPage, so there is nothing to draw
        // here.
        case PagePiece::Kind::Text:
        case PagePiece::Kind::Link:
            break;
    }
}

}  // namespace

void PaintPage(cairo_t* cairo, const PageOutline& page, const RECT& area) {
    cairo_save(cairo);
    // The clip keeps fields and long words inside the area; save/restore removes it again.
    cairo_rectangle(cairo, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cairo);
    FillRect(cairo, area, kPaper);
    Pen pen{area.left + kMargin, area.top + kMargin, area.left + kMargin, area.right - kMargin,
            kTextSize + 14};
    for (const PageLine& line : page.lines) {
        const double size = HeadingSize(line.headingLevel);
        // Every line is at least 29 high: body text at 15 gets 29, and a level-1 heading gets
        // 36.4.
        pen.lineHeight = std::max(size * 1.4, kTextSize + 14);
        const Weight weight = line.headingLevel > 0 ? Weight::Bold : Weight::Normal;
        for (const PagePiece& piece : line.pieces) {
            if (piece.kind == PagePiece::Kind::Text || piece.kind == PagePiece::Kind::Link) {
                PaintWords(cairo, pen, piece.text, size,
                           piece.kind == PagePiece::Kind::Link ? kLink : kInk, weight);
            } else {
                PaintControl(cairo, pen, piece);
            }
        }
        NewLine(pen);
        if (line.headingLevel > 0) {
            pen.y += 4;
        }
        // Lines that start past the bottom are not drawn, and the clip cuts the line that crosses
        // it.
        if (pen.y > area.bottom) {
            break;
        }
    }
    cairo_restore(cairo);
}

}  // namespace zr::tools::pictures

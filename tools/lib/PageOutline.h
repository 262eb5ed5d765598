// A page as a person reads it, without a browser's layout: its title, then line by line its
// headings, text, links and form fields (with what the candidate entered, which choice is made
// and where the cursor is). The desktop's pictures draw it; it comes from the simulated
// engine's document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace zr::engine::sim {
class DomNode;
class SimEngine;
}  // namespace zr::engine::sim

namespace zr::tools {

struct PagePiece {
    enum class Kind { Text, Link, TextField, TextArea, Button, Radio, CheckBox, File, Select };
    Kind kind = Kind::Text;
    std::string text;  // the words, a button's caption, a field's value, the file chosen
    bool checked = false;
    bool focused = false;
};

struct PageLine {
    int headingLevel = 0;  // 1 to 6 for a heading, 0 for body text
    std::vector<PagePiece> pieces;
};

struct PageOutline {
    std::string title;
    std::string address;
    std::vector<PageLine> lines;
};

// The outline of a document's body; `focused` is the element with the focus (or null).
std::vector<PageLine> OutlineLines(const engine::sim::DomNode& body,
                                   const engine::sim::DomNode* focused);

// The page the engine's control in `controlWindow` shows; none when the window holds none of
// its controls or no page is loaded.
std::optional<PageOutline> OutlineOfControl(engine::sim::SimEngine& engine, HWND controlWindow);

}  // namespace zr::tools

// Editing a text-edit element at its selection: typing, backspace, select all, and the text
// that cut and copy take.
#pragma once

#include <string>
#include <string_view>

namespace zr::engine::sim {

class DomNode;
class DomTree;

// The element's text: an input's or text area's value, a content-editable element's text.
std::string EditedText(const DomNode& node);
// Replaces the selection with `text`; the caret ends after it.
void InsertText(DomTree& tree, DomNode& node, std::string_view text);
// Removes the selection, or the character before the caret.
void DeleteBackward(DomTree& tree, DomNode& node);
std::string SelectedText(const DomNode& node);
void SelectAll(DomNode& node);

}  // namespace zr::engine::sim

#include "engine/sim/TextEditing.h"

#include <algorithm>

#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"

namespace zr::engine::sim {
namespace {

bool HoldsValue(const DomNode& node) {
    return node.Is("input") || node.Is("textarea");
}

void SetEditedText(DomTree& tree, DomNode& node, std::string text, std::size_t caret) {
    if (HoldsValue(node)) {
        node.SetValue(std::move(text));
    } else {
        node.RemoveAllChildren();
        node.AppendChild(tree.CreateText(std::move(text)));
    }
    node.Select(caret, caret);
}

// The selection clamped to the text, for elements whose text changed behind it.
std::pair<std::size_t, std::size_t> Selection(const DomNode& node, std::size_t length) {
    const std::size_t start = std::min(node.selectionStart(), length);
    const std::size_t end = std::clamp(node.selectionEnd(), start, length);
    return {start, end};
}

}  // namespace

std::string EditedText(const DomNode& node) {
    return HoldsValue(node) ? node.Value() : node.TextContent();
}

void InsertText(DomTree& tree, DomNode& node, std::string_view text) {
    std::string value = EditedText(node);
    auto [start, end] = Selection(node, value.size());
    value.replace(start, end - start, text);
    SetEditedText(tree, node, std::move(value), start + text.size());
}

void DeleteBackward(DomTree& tree, DomNode& node) {
    std::string value = EditedText(node);
    auto [start, end] = Selection(node, value.size());
    if (start == end) {
        if (start == 0) {
            return;
        }
        // Back over one whole UTF-8 character.
        --start;
        while (start > 0 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80) {
            --start;
        }
    }
    value.erase(start, end - start);
    SetEditedText(tree, node, std::move(value), start);
}

std::string SelectedText(const DomNode& node) {
    const std::string value = EditedText(node);
    auto [start, end] = Selection(node, value.size());
    return value.substr(start, end - start);
}

void SelectAll(DomNode& node) {
    const std::size_t length = EditedText(node).size();
    node.Select(0, length);
}

}  // namespace zr::engine::sim

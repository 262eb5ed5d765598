// One node of a page's tree: an element with its attributes and form state, a text or a
// comment. Nodes are owned by their DomTree and never freed before it, so a script's reference
// to a removed node stays valid.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zr::engine::sim {

enum class DomNodeKind { Document, Element, Text, Comment };

class DomNode {
public:
    DomNode(DomNodeKind kind, std::string tagOrData, int id);

    DomNodeKind kind() const { return m_kind; }
    bool IsElement() const { return m_kind == DomNodeKind::Element; }
    // True for an element with this (lower-case) tag.
    bool Is(std::string_view tag) const { return IsElement() && m_tag == tag; }
    // The tag in lower case ("" for other nodes).
    const std::string& tag() const { return m_tag; }
    // The text of a text or comment node.
    const std::string& data() const { return m_data; }
    void set_data(std::string data) { m_data = std::move(data); }
    // A number unique in the tree, for the script engine's wrapper cache.
    int serial() const { return m_serial; }
    // The source line the node starts on (1-based); 0 for nodes made by script.
    int line() const { return m_line; }
    void set_line(int line) { m_line = line; }

    // Attributes, by lower-case name.
    const std::string* Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return Attribute(name) != nullptr; }
    void SetAttribute(std::string_view name, std::string value);
    void RemoveAttribute(std::string_view name);
    const std::vector<std::pair<std::string, std::string>>& attributes() const {
        return m_attributes;
    }

    DomNode* parent() const { return m_parent; }
    const std::vector<DomNode*>& children() const { return m_children; }
    void AppendChild(DomNode* child);
    void RemoveChild(DomNode* child);
    void RemoveAllChildren();
    // True when `node` is this node or lies below it.
    bool Contains(const DomNode* node) const;
    // The nearest ancestor-or-self element with this tag, or null.
    DomNode* Closest(std::string_view tag);

    // The text of the node and everything below it.
    std::string TextContent() const;

    // Form controls. The value of an input is its "value" attribute until the user or a script
    // changes it; a text area's is its text.
    std::string Value() const;
    void SetValue(std::string value);
    bool checked() const;
    void set_checked(bool checked) { m_checked = checked, m_checkedDirty = true; }
    // The chosen file of a file input: its name and bytes.
    const std::string& fileName() const { return m_fileName; }
    const std::string& fileBytes() const { return m_fileBytes; }
    void SetFile(std::string name, std::string bytes);
    // The selected part of the edited text, in bytes; start == end is a caret. Readers clamp it
    // to the text, which may have changed behind it.
    std::size_t selectionStart() const { return m_selectionStart; }
    std::size_t selectionEnd() const { return m_selectionEnd; }
    void Select(std::size_t start, std::size_t end);

    // Input of a text kind, text area, or content-editable element (or inside one).
    bool IsTextEdit() const;
    // Elements that can take the focus: links with href, form controls, frames, elements with
    // a tab index, text-edit elements.
    bool IsFocusable() const;
    // The lower-case "type" of an input ("text" when absent) or button ("submit").
    std::string ControlType() const;

private:
    DomNodeKind m_kind;
    std::string m_tag;
    std::string m_data;
    int m_serial;
    int m_line = 0;
    std::vector<std::pair<std::string, std::string>> m_attributes;
    DomNode* m_parent = nullptr;
    std::vector<DomNode*> m_children;

    bool m_valueDirty = false;
    std::string m_value;
    bool m_checked = false;
    bool m_checkedDirty = false;
    std::string m_fileName;
    std::string m_fileBytes;
    std::size_t m_selectionStart = 0;
    std::size_t m_selectionEnd = 0;
};

}  // namespace zr::engine::sim

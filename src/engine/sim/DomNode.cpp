#include "engine/sim/DomNode.h"

#include <algorithm>

#include "engine/EditableElement.h"
#include "engine/sim/AsciiText.h"

namespace zr::engine::sim {

DomNode::DomNode(DomNodeKind kind, std::string tagOrData, int serial)
    : m_kind(kind), m_serial(serial) {
    if (kind == DomNodeKind::Element) {
        m_tag = AsciiLower(tagOrData);
    } else {
        m_data = std::move(tagOrData);
    }
}

const std::string* DomNode::Attribute(std::string_view name) const {
    const std::string key = AsciiLower(name);
    for (const auto& [attributeName, value] : m_attributes) {
        if (attributeName == key) {
            return &value;
        }
    }
    return nullptr;
}

void DomNode::SetAttribute(std::string_view name, std::string value) {
    const std::string key = AsciiLower(name);
    for (auto& [attributeName, current] : m_attributes) {
        if (attributeName == key) {
            current = std::move(value);
            return;
        }
    }
    m_attributes.emplace_back(key, std::move(value));
}

void DomNode::RemoveAttribute(std::string_view name) {
    const std::string key = AsciiLower(name);
    std::erase_if(m_attributes, [&key](const auto& attribute) { return attribute.first == key; });
}

void DomNode::AppendChild(DomNode* child) {
    if (child->m_parent != nullptr) {
        child->m_parent->RemoveChild(child);
    }
    child->m_parent = this;
    m_children.push_back(child);
}

void DomNode::RemoveChild(DomNode* child) {
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found != m_children.end()) {
        m_children.erase(found);
        child->m_parent = nullptr;
    }
}

void DomNode::RemoveAllChildren() {
    for (DomNode* child : m_children) {
        child->m_parent = nullptr;
    }
    m_children.clear();
}

bool DomNode::Contains(const DomNode* node) const {
    for (; node != nullptr; node = node->m_parent) {
        if (node == this) {
            return true;
        }
    }
    return false;
}

DomNode* DomNode::Closest(std::string_view tag) {
    for (DomNode* node = this; node != nullptr; node = node->m_parent) {
        if (node->Is(tag)) {
            return node;
        }
    }
    return nullptr;
}

std::string DomNode::TextContent() const {
    if (m_kind == DomNodeKind::Text) {
        return m_data;
    }
    if (m_kind == DomNodeKind::Comment) {
        return "";
    }
    std::string text;
    for (const DomNode* child : m_children) {
        text += child->TextContent();
    }
    return text;
}

std::string DomNode::Value() const {
    if (m_valueDirty) {
        return m_value;
    }
    if (Is("textarea")) {
        return TextContent();
    }
    if (Is("select")) {
        // The selected option's value, else the first option's.
        const DomNode* first = nullptr;
        const DomNode* selected = nullptr;
        for (const DomNode* child : m_children) {
            if (!child->Is("option")) {
                continue;
            }
            first = first != nullptr ? first : child;
            if (selected == nullptr && child->HasAttribute("selected")) {
                selected = child;
            }
        }
        const DomNode* chosen = selected != nullptr ? selected : first;
        if (chosen == nullptr) {
            return "";
        }
        const std::string* value = chosen->Attribute("value");
        return value != nullptr ? *value : chosen->TextContent();
    }
    const std::string* value = Attribute("value");
    if (value != nullptr) {
        return *value;
    }
    return Is("input") && (ControlType() == "checkbox" || ControlType() == "radio") ? "on" : "";
}

void DomNode::SetValue(std::string value) {
    m_value = std::move(value);
    m_valueDirty = true;
    m_selectionStart = m_selectionEnd = m_value.size();
}

bool DomNode::checked() const {
    return m_checkedDirty ? m_checked : HasAttribute("checked");
}

void DomNode::SetFile(std::string name, std::string bytes) {
    m_fileName = std::move(name);
    m_fileBytes = std::move(bytes);
}

void DomNode::Select(std::size_t start, std::size_t end) {
    m_selectionStart = start;
    m_selectionEnd = std::max(start, end);
}

bool DomNode::IsTextEdit() const {
    if (Is("textarea")) {
        return true;
    }
    if (Is("input")) {
        return IsTextInputType(ControlType());
    }
    for (const DomNode* node = this; node != nullptr; node = node->m_parent) {
        if (const std::string* editable = node->Attribute("contenteditable")) {
            const std::string value = AsciiLower(*editable);
            if (value == "false") {
                return false;
            }
            if (value.empty() || value == "true") {
                return true;
            }
        }
    }
    return false;
}

bool DomNode::IsFocusable() const {
    if (!IsElement() || HasAttribute("disabled")) {
        return false;
    }
    if (Is("a")) {
        return HasAttribute("href");
    }
    if (Is("input")) {
        return ControlType() != "hidden";
    }
    return Is("button") || Is("select") || Is("textarea") || Is("iframe") || Is("frame") ||
           HasAttribute("tabindex") || IsTextEdit();
}

std::string DomNode::ControlType() const {
    const std::string* type = Attribute("type");
    if (type == nullptr || type->empty()) {
        return Is("button") ? "submit" : "text";
    }
    return AsciiLower(*type);
}

}  // namespace zr::engine::sim

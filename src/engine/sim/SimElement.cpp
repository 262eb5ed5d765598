#include "engine/sim/SimElement.h"

#include "engine/sim/DomNode.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {

SimElement::SimElement(std::shared_ptr<SimDocument> document, const DomNode& node)
    : m_document(std::move(document)), m_node(node) {
    m_members.AddProperty(u"tagName", [this] { return Variant::String(tagName()); });
    m_members.AddProperty(u"isTextEdit", [this] { return Variant::Bool(isTextEdit()); });
    m_members.AddProperty(u"id", [this] { return Variant::String(id()); });
}

std::u16string SimElement::tagName() {
    std::u16string tag = FromUtf8(m_node.tag());
    for (char16_t& c : tag) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return tag;
}

bool SimElement::isTextEdit() {
    return m_node.IsTextEdit();
}

std::u16string SimElement::id() {
    const std::string* value = m_node.Attribute("id");
    return value != nullptr ? FromUtf8(*value) : std::u16string();
}

}  // namespace zr::engine::sim

#include "engine/sim/DomTree.h"

namespace zr::engine::sim {
namespace {

void Walk(DomNode* node, const std::function<bool(const DomNode&)>& match,
          std::vector<DomNode*>& found) {
    // Iterative, so that a deeply nested page cannot exhaust the stack.
    std::vector<DomNode*> pending{node};
    while (!pending.empty()) {
        DomNode* current = pending.back();
        pending.pop_back();
        if (current->IsElement() && match(*current)) {
            found.push_back(current);
        }
        const auto& children = current->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back(*child);
        }
    }
}

DomNode* FirstChildElement(const DomNode* parent, std::string_view tag) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (DomNode* child : parent->children()) {
        if (child->Is(tag)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

DomTree::DomTree() {
    m_nodes.push_back(std::make_unique<DomNode>(DomNodeKind::Document, "", 0));
    m_document = m_nodes.back().get();
}

DomNode* DomTree::CreateElement(std::string_view tag) {
    const int serial = static_cast<int>(m_nodes.size());
    m_nodes.push_back(std::make_unique<DomNode>(DomNodeKind::Element, std::string(tag), serial));
    return m_nodes.back().get();
}

DomNode* DomTree::CreateText(std::string data) {
    const int serial = static_cast<int>(m_nodes.size());
    m_nodes.push_back(std::make_unique<DomNode>(DomNodeKind::Text, std::move(data), serial));
    return m_nodes.back().get();
}

DomNode* DomTree::CreateComment(std::string data) {
    const int serial = static_cast<int>(m_nodes.size());
    m_nodes.push_back(std::make_unique<DomNode>(DomNodeKind::Comment, std::move(data), serial));
    return m_nodes.back().get();
}

DomNode* DomTree::documentElement() const {
    return FirstChildElement(m_document, "html");
}

DomNode* DomTree::body() const {
    DomNode* html = documentElement();
    DomNode* body = FirstChildElement(html, "body");
    return body != nullptr ? body : FirstChildElement(html, "frameset");
}

DomNode* DomTree::head() const {
    return FirstChildElement(documentElement(), "head");
}

std::string DomTree::title() const {
    auto titles = ElementsByTag("title");
    return titles.empty() ? "" : titles.front()->TextContent();
}

DomNode* DomTree::FindById(std::string_view id) const {
    auto found = Elements([id](const DomNode& node) {
        const std::string* value = node.Attribute("id");
        return value != nullptr && *value == id;
    });
    return found.empty() ? nullptr : found.front();
}

std::vector<DomNode*> DomTree::Elements(const std::function<bool(const DomNode&)>& match) const {
    std::vector<DomNode*> found;
    Walk(m_document, match, found);
    return found;
}

std::vector<DomNode*> DomTree::ElementsByTag(std::string_view tag) const {
    return Elements([tag](const DomNode& node) { return node.tag() == tag; });
}

std::vector<DomNode*> DomTree::Frames() const {
    return Elements([](const DomNode& node) { return node.Is("frame") || node.Is("iframe"); });
}

}  // namespace zr::engine::sim

// A page's node tree: it owns every node made for the page, and answers the lookups that
// scripts and the loader make.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sim/DomNode.h"

namespace zr::engine::sim {

class DomTree {
public:
    DomTree();

    DomNode* CreateElement(std::string_view tag);
    DomNode* CreateText(std::string data);
    DomNode* CreateComment(std::string data);

    DomNode* document() const { return m_document; }
    // The <html>, <body> (or <frameset>) and <head> elements, when they exist.
    DomNode* documentElement() const;
    DomNode* body() const;
    DomNode* head() const;
    std::string title() const;

    // The first element in document order with this id, or null.
    DomNode* FindById(std::string_view id) const;
    // Elements in document order for which `match` is true.
    std::vector<DomNode*> Elements(const std::function<bool(const DomNode&)>& match) const;
    std::vector<DomNode*> ElementsByTag(std::string_view tag) const;
    // Frames and inline frames, in document order.
    std::vector<DomNode*> Frames() const;

private:
    std::vector<std::unique_ptr<DomNode>> m_nodes;
    DomNode* m_document;
};

}  // namespace zr::engine::sim

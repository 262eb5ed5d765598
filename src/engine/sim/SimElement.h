// An element as the host sees it (the focused one, for the keyboard filter).
#pragma once

#include <memory>

#include "engine/HtmlElement.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class DomNode;
class SimDocument;

class SimElement final : public WithMemberTable<HtmlElement> {
public:
    // Keeps the page alive, so that the node stays valid.
    SimElement(std::shared_ptr<SimDocument> document, const DomNode& node);

    std::u16string tagName() override;
    bool isTextEdit() override;
    std::u16string id() override;

private:
    std::shared_ptr<SimDocument> m_document;
    const DomNode& m_node;
};

}  // namespace zr::engine::sim

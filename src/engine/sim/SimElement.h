// An element as the host sees it (the focused one, for the keyboard filter).
#pragma once

#include <memory>

#include "engine/HtmlElement.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class DomNode;
class SimDocument;

class SimElement final : public HtmlElement {
public:
    // Keeps the page alive, so that the node stays valid.
    SimElement(std::shared_ptr<SimDocument> document, const DomNode& node);

    std::u16string tagName() override;
    bool isTextEdit() override;
    std::u16string id() override;

    // "tagName", "isTextEdit", "id".
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

private:
    std::shared_ptr<SimDocument> m_document;
    const DomNode& m_node;
    MemberDispatch m_members;
};

}  // namespace zr::engine::sim

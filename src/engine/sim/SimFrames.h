// A window's frames as the host sees them: their count, and each frame's window by index.
#pragma once

#include <memory>

#include "engine/HtmlFramesCollection.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class BrowsingContext;

class SimFrames final : public HtmlFramesCollection {
public:
    explicit SimFrames(std::weak_ptr<BrowsingContext> context);

    LONG length() override;
    std::shared_ptr<Dispatch> item(LONG index) override;

    // "length" and "item".
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

private:
    std::weak_ptr<BrowsingContext> m_context;
    MemberDispatch m_members;
};

}  // namespace zr::engine::sim

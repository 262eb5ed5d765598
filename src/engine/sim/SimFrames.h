// A window's frames as the host sees them: their count, and each frame's window by index.
#pragma once

#include <memory>

#include "engine/HtmlFramesCollection.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class BrowsingContext;

class SimFrames final : public WithMemberTable<HtmlFramesCollection> {
public:
    explicit SimFrames(std::weak_ptr<BrowsingContext> context);

    LONG length() override;
    std::shared_ptr<Dispatch> item(LONG index) override;

private:
    std::weak_ptr<BrowsingContext> m_context;
};

}  // namespace zr::engine::sim

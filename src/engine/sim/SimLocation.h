// A window's location as the host sees it: the address of its current page, and navigation by
// replace and assign.
#pragma once

#include <memory>

#include "engine/HtmlLocation.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class BrowsingContext;

class SimLocation final : public WithMemberTable<HtmlLocation> {
public:
    explicit SimLocation(std::weak_ptr<BrowsingContext> context);

    std::u16string toString() override;
    std::u16string href() override { return toString(); }
    HRESULT replace(std::u16string_view url) override;
    HRESULT assign(std::u16string_view url) override;

private:
    HRESULT Navigate(std::u16string_view url, bool replacing);

    std::weak_ptr<BrowsingContext> m_context;
};

}  // namespace zr::engine::sim

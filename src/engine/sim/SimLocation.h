// A window's location as the host sees it: the address of its current page, and navigation by
// replace and assign.
#pragma once

#include <memory>

#include "engine/HtmlLocation.h"
#include "engine/MemberDispatch.h"

namespace zr::engine::sim {

class BrowsingContext;

class SimLocation final : public HtmlLocation {
public:
    explicit SimLocation(std::weak_ptr<BrowsingContext> context);

    std::u16string toString() override;
    std::u16string href() override { return toString(); }
    HRESULT replace(std::u16string_view url) override;
    HRESULT assign(std::u16string_view url) override;

    // "href", "toString", "replace", "assign".
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

private:
    HRESULT Navigate(std::u16string_view url, bool replacing);

    std::weak_ptr<BrowsingContext> m_context;
    MemberDispatch m_members;
};

}  // namespace zr::engine::sim

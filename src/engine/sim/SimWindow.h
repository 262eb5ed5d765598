// A window as the host and other pages see it: stable across the documents it shows; its
// members are those of its current page's global object.
#pragma once

#include <memory>

#include "engine/HtmlWindow.h"
#include "engine/sim/ScriptValueAccess.h"

namespace zr::engine::sim {

class BrowsingContext;
class SimDocument;

class SimWindow final : public HtmlWindow, public ScriptValueAccess {
public:
    explicit SimWindow(std::weak_ptr<BrowsingContext> context);

    HRESULT execScript(std::u16string_view code, std::u16string_view language,
                       Variant* result) override;
    std::shared_ptr<Dispatch> event() override;
    std::shared_ptr<HtmlLocation> location() override;
    std::shared_ptr<HtmlDocument> document() override;
    std::shared_ptr<HtmlFramesCollection> frames() override;
    Variant opener() override;
    HRESULT put_opener(const Variant& opener) override;

    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

    Variant GetMember(std::string_view name) override;
    void PutMember(std::string_view name, const Variant& value) override;
    bool HasMember(std::string_view name) override;
    bool IsCallable() override { return false; }
    Variant CallWith(const Variant& thisValue, std::span<const Variant> arguments) override;
    bool PushIfHome(ScriptContext& context) override;

private:
    // The current page; throws ScriptException when the window has none.
    std::shared_ptr<SimDocument> Page() const;

    std::weak_ptr<BrowsingContext> m_context;
};

}  // namespace zr::engine::sim

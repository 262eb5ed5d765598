// A script object or function of a page, as a dispatch object: what the host and other pages
// get when a page hands out one of its objects. It keeps the value alive while it lives and
// fails its calls once the page is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Dispatch.h"
#include "engine/sim/ScriptValueAccess.h"

namespace zr::engine::sim {

class SimDocument;

class ScriptObjectDispatch : public Dispatch, public ScriptValueAccess {
public:
    // Stands for the value at `index` of `context`'s stack.
    ScriptObjectDispatch(ScriptContext& context, int index);
    ~ScriptObjectDispatch() override;
    ScriptObjectDispatch(const ScriptObjectDispatch&) = delete;
    ScriptObjectDispatch& operator=(const ScriptObjectDispatch&) = delete;

    // Names get ids as they are asked for; DISPID_VALUE calls the function itself.
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

    Variant GetMember(std::string_view name) override;
    void PutMember(std::string_view name, const Variant& value) override;
    bool HasMember(std::string_view name) override;
    bool IsCallable() override { return m_callable; }
    Variant CallWith(const Variant& thisValue, std::span<const Variant> arguments) override;
    bool PushIfHome(ScriptContext& context) override;

private:
    // The value's page, kept alive for the call; throws when it is gone.
    std::shared_ptr<SimDocument> EnterPage() const;

    std::weak_ptr<SimDocument> m_document;
    int m_key;
    bool m_callable;
    std::vector<std::string> m_names;  // DISPID n names m_names[n - 1]
};

}  // namespace zr::engine::sim

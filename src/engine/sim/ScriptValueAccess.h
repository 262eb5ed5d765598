// Dispatch objects that stand for a value of some page's script (a page's window, an object or
// function of another page). Scripts of other pages reach their members as script values, with
// the types they have, instead of through member calls.
#pragma once

#include <span>
#include <string_view>

#include "engine/Variant.h"
#include "platform/Types.h"

namespace zr::engine::sim {

class ScriptContext;

class ScriptValueAccess {
public:
    virtual ~ScriptValueAccess() = default;
    // These throw ScriptException when the value's page is gone or its script throws.
    virtual Variant GetMember(std::string_view name) = 0;
    virtual void PutMember(std::string_view name, const Variant& value) = 0;
    virtual bool HasMember(std::string_view name) = 0;
    virtual bool IsCallable() = 0;
    virtual Variant CallWith(const Variant& thisValue, std::span<const Variant> arguments) = 0;
    // When `context` is the value's own page, pushes the value itself and returns true.
    virtual bool PushIfHome(ScriptContext& context) = 0;
};

}  // namespace zr::engine::sim

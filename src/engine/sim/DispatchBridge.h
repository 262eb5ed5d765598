// Values between a page's script and the engine's variants: primitives are copied, script
// objects become dispatch objects, and dispatch objects become script proxies whose member
// accesses and calls go back through the dispatch interface.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Variant.h"

namespace zr::engine::sim {

class ScriptContext;

void PushVariant(ScriptContext& context, const Variant& value);
// The script value at `index`: numbers that are whole 32-bit values become integers, other
// numbers their text; objects and functions dispatch objects.
Variant ToVariant(ScriptContext& context, int index);
// Pushes a proxy for `object` (callable when the object stands for a script function).
void PushDispatchProxy(ScriptContext& context, const std::shared_ptr<Dispatch>& object);

// Member access on the object at `index` of `context`'s stack, as ScriptValueAccess does it.
Variant GetScriptMember(ScriptContext& context, int index, std::string_view name);
void PutScriptMember(ScriptContext& context, int index, std::string_view name,
                     const Variant& value);
bool HasScriptMember(ScriptContext& context, int index, std::string_view name);
// Calls the function at `index` with `thisValue` and the arguments; throws ScriptException with
// the script's error message when it throws.
Variant CallScriptFunction(ScriptContext& context, int index, const Variant& thisValue,
                           std::span<const Variant> arguments);

}  // namespace zr::engine::sim

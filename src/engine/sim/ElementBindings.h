// The members of element wrappers: reflected attributes, form state, focus, clicks and
// submission, innerHTML.
#pragma once

namespace zr::engine::sim {

class ScriptContext;

void InstallElementBindings(ScriptContext& context);

}  // namespace zr::engine::sim

// The page's global object as its window: frames and openers, external, timers, boxes,
// window.open, execScript, status, history and the navigator.
#pragma once

namespace zr::engine::sim {

class ScriptContext;

void InstallWindowBindings(ScriptContext& context);

}  // namespace zr::engine::sim

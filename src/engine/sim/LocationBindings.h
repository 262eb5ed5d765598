// The page's `location` object (window.location and document.location): the parts of the
// page's address, and navigation by assign, replace and reload.
#pragma once

#include <duktape.h>

namespace zr::engine::sim {

class ScriptContext;

void InstallLocationBindings(ScriptContext& context);
void PushLocation(duk_context* ctx);

}  // namespace zr::engine::sim

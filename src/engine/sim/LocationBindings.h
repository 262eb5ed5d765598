// The page's `location` object (window.location and document.location): the parts of the
// page's address, and navigation by assign, replace and reload.
#pragma once

#include <duktape.h>

namespace zr::engine::sim {

class ScriptContext;

void InstallLocationBindings(ScriptContext& context);
void PushLocation(duk_context* ctx);
// Defines `location` on the object at `index` (the window, the document): reading gives the
// location object, writing navigates.
void DefineLocationProperty(duk_context* ctx, duk_idx_t index);

}  // namespace zr::engine::sim

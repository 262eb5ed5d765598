// The page's `document` object: lookups, collections, the active element, the title and the
// address.
#pragma once

namespace zr::engine::sim {

class ScriptContext;

// Fills the document prototype and defines the global `document`.
void InstallDocumentBindings(ScriptContext& context);

}  // namespace zr::engine::sim

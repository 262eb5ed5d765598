// Script objects for a page's nodes: one wrapper per node (the same object every time), on a
// prototype for elements or for the document, with what all nodes share (tree access, event
// listeners, lookups below the node).
#pragma once

#include <duktape.h>

#include <string_view>
#include <vector>

namespace zr::engine::sim {

class DomNode;
class ScriptContext;

// Creates the node, element and document prototypes; the element and document bindings add
// their own members to them.
void InstallNodeBindings(ScriptContext& context);
// Pushes the prototype kept under `key` ("element", "document").
void PushPrototype(duk_context* ctx, std::string_view key);

// Pushes the node's wrapper, or null for a null node.
void PushNode(ScriptContext& context, DomNode* node);
// Pushes an array of wrappers; elements with an id or name are also reachable by it.
void PushNodeArray(ScriptContext& context, const std::vector<DomNode*>& nodes);
// The node a wrapper stands for, or null.
DomNode* NodeOf(duk_context* ctx, duk_idx_t index);
// The node `this` stands for; throws ScriptException otherwise.
DomNode& ThisNode(duk_context* ctx);

// Members of prototypes. `magic` reaches the function as duk_get_current_magic.
void DefineAccessor(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic = 0);
void DefineMethod(duk_context* ctx, duk_idx_t object, const char* name, duk_c_function function,
                  duk_idx_t arguments, int magic = 0);

// Pushes the listeners that the object at `index` (a wrapper or the window) keeps for `type`:
// an array, or undefined when there are none.
void PushListeners(duk_context* ctx, duk_idx_t index, std::string_view type);
// addEventListener, removeEventListener, attachEvent and detachEvent on `object`.
void DefineListenerMethods(duk_context* ctx, duk_idx_t object);

}  // namespace zr::engine::sim

// Page events in script: the event object, the handlers a page set (on<type> properties,
// handler attributes, listeners), bubbling from the target up to the document.
#pragma once

#include <string_view>

namespace zr::engine::sim {

class DomNode;
class ScriptContext;

// Runs the handlers for `type` on `target` and its ancestors (those of "focus", "blur" and
// "load" do not bubble). False when a handler returned false or prevented the default.
bool DispatchDomEvent(ScriptContext& context, DomNode& target, std::string_view type, int keyCode);
// Runs the window's handlers for `type` (window.on<type>, the body's handler attribute for
// "load", listeners on the window).
void DispatchWindowEvent(ScriptContext& context, std::string_view type);

}  // namespace zr::engine::sim

#include "engine/sim/EventDispatch.h"

#include <duktape.h>

#include <string>

#include "engine/sim/DomNode.h"
#include "engine/sim/DomTree.h"
#include "engine/sim/NodeBindings.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimDocument.h"

namespace zr::engine::sim {
namespace {

duk_ret_t PreventDefaultBody(duk_context* ctx) {
    duk_push_this(ctx);
    duk_push_false(ctx);
    duk_put_prop_string(ctx, -2, "returnValue");
    return 0;
}

duk_ret_t StopPropagationBody(duk_context* ctx) {
    duk_push_this(ctx);
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "cancelBubble");
    return 0;
}

void PushEventObject(ScriptContext& context, DomNode* target, std::string_view type, int keyCode) {
    duk_context* ctx = context.ctx();
    duk_push_object(ctx);
    PushText(ctx, type);
    duk_put_prop_string(ctx, -2, "type");
    PushNode(context, target);
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, "srcElement");
    duk_put_prop_string(ctx, -2, "target");
    duk_push_int(ctx, keyCode);
    duk_put_prop_string(ctx, -2, "keyCode");
    duk_push_false(ctx);
    duk_put_prop_string(ctx, -2, "cancelBubble");
    duk_push_undefined(ctx);
    duk_put_prop_string(ctx, -2, "returnValue");
    DefineMethod(ctx, -1, "preventDefault", Native<PreventDefaultBody>, 0);
    DefineMethod(ctx, -1, "stopPropagation", Native<StopPropagationBody>, 0);
}

// Calls the function on the stack top with [owner, event] ; a false result or a script error
// is noted. The function is consumed.
void CallHandler(ScriptContext& context, duk_idx_t owner, duk_idx_t event) {
    duk_context* ctx = context.ctx();
    duk_dup(ctx, owner);
    duk_dup(ctx, event);
    ScriptError error;
    if (!context.CallMethod(1, &error)) {
        duk_pop(ctx);
        context.document().ReportScriptError(error);
        return;
    }
    if (duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1)) {
        duk_push_false(ctx);
        SafePutProperty(ctx, event, "returnValue");
    }
    duk_pop(ctx);
}

// The handlers of one object: its on<type> function, else its handler attribute, then its
// listeners.
void RunHandlersOf(ScriptContext& context, duk_idx_t owner, DomNode* attributeSource,
                   std::string_view type, duk_idx_t event) {
    duk_context* ctx = context.ctx();
    const std::string property = "on" + std::string(type);
    SafeGetProperty(ctx, owner, property.c_str());
    if (duk_is_callable(ctx, -1)) {
        CallHandler(context, owner, event);
    } else {
        duk_pop(ctx);
        const std::string* code =
            attributeSource != nullptr ? attributeSource->Attribute(property) : nullptr;
        ScriptError error;
        if (code != nullptr) {
            if (context.CompileFunction("event", *code, context.document().urlText(),
                                        attributeSource->line(), &error)) {
                CallHandler(context, owner, event);
            } else {
                context.document().ReportScriptError(error);
            }
        }
    }
    if (!context.document().scriptsEnabled()) {
        return;
    }
    PushListeners(ctx, owner, type);
    if (duk_is_array(ctx, -1)) {
        const duk_idx_t listeners = duk_get_top_index(ctx);
        const duk_size_t count = duk_get_length(ctx, listeners);
        for (duk_size_t i = 0; i < count && context.document().scriptsEnabled(); ++i) {
            duk_get_prop_index(ctx, listeners, static_cast<duk_uarridx_t>(i));
            if (duk_is_callable(ctx, -1)) {
                CallHandler(context, owner, event);
            } else {
                duk_pop(ctx);
            }
        }
    }
    duk_pop(ctx);
}

// Sets window.event for the duration of a dispatch, and puts the previous one back.
class CurrentEvent {
public:
    CurrentEvent(duk_context* ctx, duk_idx_t event) : m_ctx(ctx) {
        duk_push_global_object(ctx);
        m_global = duk_get_top_index(ctx);
        SafeGetProperty(ctx, m_global, "event");
        m_previous = duk_get_top_index(ctx);
        duk_dup(ctx, event);
        SafePutProperty(ctx, m_global, "event");
    }
    ~CurrentEvent() {
        duk_dup(m_ctx, m_previous);
        SafePutProperty(m_ctx, m_global, "event");
    }
    CurrentEvent(const CurrentEvent&) = delete;
    CurrentEvent& operator=(const CurrentEvent&) = delete;

private:
    duk_context* m_ctx;
    duk_idx_t m_global = 0;
    duk_idx_t m_previous = 0;
};

bool DefaultPrevented(duk_context* ctx, duk_idx_t event) {
    SafeGetProperty(ctx, event, "returnValue");
    const bool prevented = duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1);
    duk_pop(ctx);
    return prevented;
}

}  // namespace

bool DispatchDomEvent(ScriptContext& context, DomNode& target, std::string_view type, int keyCode) {
    SimDocument& document = context.document();
    if (!document.scriptsEnabled()) {
        return true;
    }
    auto keepAlive = document.shared_from_this();
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    PushEventObject(context, &target, type, keyCode);
    const duk_idx_t event = duk_get_top_index(ctx);
    CurrentEvent current(ctx, event);
    const bool bubbles = type != "focus" && type != "blur" && type != "load";
    for (DomNode* node = &target; node != nullptr; node = node->parent()) {
        PushNode(context, node);
        RunHandlersOf(context, duk_get_top_index(ctx), node, type, event);
        duk_pop(ctx);
        if (!bubbles || !document.scriptsEnabled()) {
            break;
        }
        SafeGetProperty(ctx, event, "cancelBubble");
        const bool stop = duk_to_boolean(ctx, -1) != 0;
        duk_pop(ctx);
        if (stop) {
            break;
        }
    }
    return !DefaultPrevented(ctx, event);
}

void DispatchWindowEvent(ScriptContext& context, std::string_view type) {
    SimDocument& document = context.document();
    if (!document.scriptsEnabled()) {
        return;
    }
    auto keepAlive = document.shared_from_this();
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    PushEventObject(context, nullptr, type, 0);
    const duk_idx_t event = duk_get_top_index(ctx);
    CurrentEvent current(ctx, event);
    duk_push_global_object(ctx);
    // The body's handler attributes for window events belong to the window.
    DomNode* body = type == "load" ? document.tree().body() : nullptr;
    RunHandlersOf(context, duk_get_top_index(ctx), body, type, event);
}

}  // namespace zr::engine::sim

#include "engine/sim/DispatchBridge.h"

#include <duktape.h>

#include <cstdio>
#include <optional>

#include "engine/ScriptNumber.h"
#include "engine/sim/BrowsingContext.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/ScriptObjectDispatch.h"
#include "engine/sim/ScriptValueAccess.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimWindow.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kHeldKey =
    "\xFF"
    "held";
constexpr const char* kDispidKey =
    "\xFF"
    "dispid";
constexpr const char* kHandlerKey =
    "\xFF"
    "proxyHandler";

// The host object a proxy part stands for (its hidden key), or null.
std::shared_ptr<Dispatch> HeldObject(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index)) {
        return nullptr;
    }
    duk_get_prop_string(ctx, index, kHeldKey);
    const bool held = duk_is_number(ctx, -1) != 0;
    const int key = duk_get_int(ctx, -1);
    duk_pop(ctx);
    return held ? ScriptContext::From(ctx).Held(key) : nullptr;
}

std::vector<Variant> ArgumentsFromArray(ScriptContext& context, duk_idx_t array) {
    duk_context* ctx = context.ctx();
    std::vector<Variant> arguments;
    const duk_size_t count = duk_get_length(ctx, array);
    arguments.reserve(count);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
        arguments.push_back(ToVariant(context, -1));
        duk_pop(ctx);
    }
    return arguments;
}

std::vector<Variant> ArgumentsFromStack(ScriptContext& context) {
    duk_context* ctx = context.ctx();
    std::vector<Variant> arguments;
    const duk_idx_t count = duk_get_top(ctx);
    arguments.reserve(static_cast<std::size_t>(count));
    for (duk_idx_t i = 0; i < count; ++i) {
        arguments.push_back(ToVariant(context, i));
    }
    return arguments;
}

// Finalizer of every object that holds a host object: lets it go.
duk_ret_t DropHeldBody(duk_context* ctx) {
    duk_get_prop_string(ctx, 0, kHeldKey);
    if (duk_is_number(ctx, -1)) {
        ScriptContext::From(ctx).Drop(duk_get_int(ctx, -1));
    }
    return 0;
}

void MarkHeld(duk_context* ctx, duk_idx_t index, int key) {
    duk_push_int(ctx, key);
    duk_put_prop_string(ctx, index, kHeldKey);
}

void AttachHeldObject(ScriptContext& context, duk_idx_t index, std::shared_ptr<Dispatch> object) {
    duk_context* ctx = context.ctx();
    MarkHeld(ctx, index, context.Hold(std::move(object)));
    duk_push_c_function(ctx, Native<DropHeldBody>, 1);
    duk_set_finalizer(ctx, index);
}

// A member of a host object, called as the script calls it: method and property at once.
duk_ret_t CallHostMemberBody(duk_context* ctx) {
    ScriptContext& context = ScriptContext::From(ctx);
    std::vector<Variant> arguments = ArgumentsFromStack(context);
    duk_push_current_function(ctx);
    std::shared_ptr<Dispatch> object = HeldObject(ctx, -1);
    duk_get_prop_string(ctx, -1, kDispidKey);
    const DISPID id = duk_get_int(ctx, -1);
    duk_get_prop_string(ctx, -2, "name");
    const std::string name = ArgumentText(ctx, -1);
    if (!object) {
        throw ScriptException("the host object is gone");
    }
    Variant result;
    const HRESULT hr =
        object->Invoke(id, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, &result);
    if (FAILED(hr)) {
        throw ScriptException(HostFailureText(hr, name));
    }
    PushVariant(context, result);
    return 1;
}

duk_ret_t HostObjectTextBody(duk_context* ctx) {
    duk_push_string(ctx, "[object]");
    return 1;
}

void PushHostMember(ScriptContext& context, const std::shared_ptr<Dispatch>& object, DISPID id,
                    const std::string& name) {
    duk_context* ctx = context.ctx();
    duk_push_c_function(ctx, Native<CallHostMemberBody>, DUK_VARARGS);
    duk_push_int(ctx, id);
    duk_put_prop_string(ctx, -2, kDispidKey);
    duk_push_string(ctx, "name");
    PushText(ctx, name);
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
    AttachHeldObject(context, duk_get_top_index(ctx), object);
}

// The property key a trap got, as text; nothing for a symbol. Array indexes come as numbers.
std::optional<std::string> KeyName(duk_context* ctx, duk_idx_t index) {
    if (duk_is_number(ctx, index)) {
        duk_dup(ctx, index);
        std::string name = duk_to_string(ctx, -1);
        duk_pop(ctx);
        return name;
    }
    if (!duk_is_string(ctx, index) || duk_is_symbol(ctx, index)) {
        return std::nullopt;
    }
    return std::string(duk_get_string(ctx, index));
}

// Proxy traps. The target (argument 0) holds the object.
duk_ret_t TrapGetBody(duk_context* ctx) {
    ScriptContext& context = ScriptContext::From(ctx);
    std::shared_ptr<Dispatch> object = HeldObject(ctx, 0);
    const std::optional<std::string> key = KeyName(ctx, 1);
    if (!object || !key) {
        duk_push_undefined(ctx);
        return 1;
    }
    const std::string& name = *key;
    if (auto* access = dynamic_cast<ScriptValueAccess*>(object.get())) {
        PushVariant(context, access->GetMember(name));
        return 1;
    }
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(FromUtf8(name), 0, &id))) {
        if (name == "toString" || name == "valueOf") {
            duk_push_c_function(ctx, Native<HostObjectTextBody>, 0);
        } else {
            duk_push_undefined(ctx);
        }
        return 1;
    }
    PushHostMember(context, object, id, name);
    return 1;
}

duk_ret_t TrapSetBody(duk_context* ctx) {
    ScriptContext& context = ScriptContext::From(ctx);
    std::shared_ptr<Dispatch> object = HeldObject(ctx, 0);
    const std::optional<std::string> key = KeyName(ctx, 1);
    if (!object || !key) {
        duk_push_false(ctx);
        return 1;
    }
    const std::string& name = *key;
    const Variant value = ToVariant(context, 2);
    if (auto* access = dynamic_cast<ScriptValueAccess*>(object.get())) {
        access->PutMember(name, value);
    } else {
        DISPID id = DISPID_UNKNOWN;
        if (SUCCEEDED(object->GetIDsOfNames(FromUtf8(name), 0, &id))) {
            object->Invoke(id, 0, DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1),
                           nullptr);
        }
    }
    duk_push_true(ctx);
    return 1;
}

duk_ret_t TrapHasBody(duk_context* ctx) {
    std::shared_ptr<Dispatch> object = HeldObject(ctx, 0);
    bool has = false;
    if (const std::optional<std::string> key = KeyName(ctx, 1); object && key) {
        const std::string& name = *key;
        if (auto* access = dynamic_cast<ScriptValueAccess*>(object.get())) {
            has = access->HasMember(name);
        } else {
            DISPID id = DISPID_UNKNOWN;
            has = SUCCEEDED(object->GetIDsOfNames(FromUtf8(name), 0, &id));
        }
    }
    duk_push_boolean(ctx, has);
    return 1;
}

duk_ret_t TrapDeleteBody(duk_context* ctx) {
    duk_push_false(ctx);
    return 1;
}

duk_ret_t TrapApplyBody(duk_context* ctx) {
    ScriptContext& context = ScriptContext::From(ctx);
    std::shared_ptr<Dispatch> object = HeldObject(ctx, 0);
    if (!object) {
        throw ScriptException("the object is gone");
    }
    const Variant self = ToVariant(context, 1);
    const std::vector<Variant> arguments = ArgumentsFromArray(context, 2);
    Variant result;
    if (auto* access = dynamic_cast<ScriptValueAccess*>(object.get())) {
        result = access->CallWith(self, arguments);
    } else {
        const HRESULT hr = object->Invoke(DISPID_VALUE, 0, DISPATCH_METHOD, arguments, &result);
        if (FAILED(hr)) {
            throw ScriptException(HostFailureText(hr, "(the object itself)"));
        }
    }
    PushVariant(context, result);
    return 1;
}

// Never called: a callable proxy needs a callable target, and the apply trap answers instead.
duk_ret_t CallableTargetBody(duk_context* ctx) {
    duk_push_undefined(ctx);
    return 1;
}

void PushProxyHandler(duk_context* ctx) {
    duk_push_global_stash(ctx);
    if (duk_get_prop_string(ctx, -1, kHandlerKey) != 0) {
        duk_remove(ctx, -2);
        return;
    }
    duk_pop(ctx);
    duk_push_bare_object(ctx);
    struct Trap {
        const char* name;
        duk_c_function function;
        duk_idx_t arguments;
    };
    static constexpr Trap kTraps[] = {
        {"get", Native<TrapGetBody>, 3},     {"set", Native<TrapSetBody>, 4},
        {"has", Native<TrapHasBody>, 2},     {"deleteProperty", Native<TrapDeleteBody>, 2},
        {"apply", Native<TrapApplyBody>, 3},
    };
    for (const Trap& trap : kTraps) {
        duk_push_c_function(ctx, trap.function, trap.arguments);
        duk_put_prop_string(ctx, -2, trap.name);
    }
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, kHandlerKey);
    duk_remove(ctx, -2);
}

bool IsGlobalObject(duk_context* ctx, duk_idx_t index) {
    duk_push_global_object(ctx);
    const bool same = duk_get_heapptr(ctx, -1) == duk_get_heapptr(ctx, index);
    duk_pop(ctx);
    return same;
}

}  // namespace

void PushVariant(ScriptContext& context, const Variant& value) {
    duk_context* ctx = context.ctx();
    switch (value.type()) {
        case Variant::Type::Empty:
            duk_push_undefined(ctx);
            return;
        case Variant::Type::Null:
            duk_push_null(ctx);
            return;
        case Variant::Type::Bool:
            duk_push_boolean(ctx, *value.AsBool());
            return;
        case Variant::Type::Int32:
            duk_push_int(ctx, *value.AsInt32());
            return;
        case Variant::Type::Double:
            duk_push_number(ctx, *value.AsDouble());
            return;
        case Variant::Type::String:
            PushText(ctx, ToUtf8(*value.AsString()));
            return;
        case Variant::Type::Dispatch: {
            std::shared_ptr<Dispatch> object = value.AsObject();
            if (auto* access = dynamic_cast<ScriptValueAccess*>(object.get());
                access != nullptr && access->PushIfHome(context)) {
                return;
            }
            PushDispatchProxy(context, object);
            return;
        }
    }
}

Variant ToVariant(ScriptContext& context, int index) {
    duk_context* ctx = context.ctx();
    const duk_idx_t at = duk_normalize_index(ctx, index);
    switch (duk_get_type(ctx, at)) {
        case DUK_TYPE_NULL:
            return Variant::Null();
        case DUK_TYPE_BOOLEAN:
            return Variant::Bool(duk_get_boolean(ctx, at) != 0);
        case DUK_TYPE_NUMBER: {
            return VariantFromScriptNumber(duk_get_number(ctx, at));
        }
        case DUK_TYPE_STRING: {
            duk_size_t length = 0;
            const char* text = duk_get_lstring(ctx, at, &length);
            return Variant::String(FromUtf8(std::string_view(text, length)));
        }
        case DUK_TYPE_OBJECT: {
            if (std::shared_ptr<Dispatch> held = HeldObject(ctx, at)) {
                return Variant::Object(std::move(held));
            }
            if (IsGlobalObject(ctx, at)) {
                if (auto frame = context.document().context()) {
                    return Variant::Object(frame->window());
                }
            }
            return Variant::Object(std::make_shared<ScriptObjectDispatch>(context, at));
        }
        default:
            return {};
    }
}

void PushDispatchProxy(ScriptContext& context, const std::shared_ptr<Dispatch>& object) {
    duk_context* ctx = context.ctx();
    auto* access = dynamic_cast<ScriptValueAccess*>(object.get());
    bool callable = false;
    if (access != nullptr) {
        try {
            callable = access->IsCallable();
        } catch (const ScriptException&) {
            callable = false;
        }
    }
    if (callable) {
        duk_push_c_function(ctx, Native<CallableTargetBody>, DUK_VARARGS);
    } else {
        duk_push_bare_object(ctx);
    }
    const duk_idx_t target = duk_get_top_index(ctx);
    // Reading a hidden key through the proxy reads the target's, so handing the proxy back to
    // the engine gives the object itself.
    AttachHeldObject(context, target, object);
    PushProxyHandler(ctx);
    duk_push_proxy(ctx, 0);
}

Variant GetScriptMember(ScriptContext& context, int index, std::string_view name) {
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    const std::string key(name);
    if (!SafeGetProperty(ctx, index, key.c_str())) {
        throw ScriptException("reading '" + key + "' failed");
    }
    return ToVariant(context, -1);
}

void PutScriptMember(ScriptContext& context, int index, std::string_view name,
                     const Variant& value) {
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    const duk_idx_t object = duk_normalize_index(ctx, index);
    PushVariant(context, value);
    struct Put {
        static duk_ret_t Run(duk_context* c, void* key) {
            duk_put_prop_string(c, -2, static_cast<const char*>(key));
            return 0;
        }
    };
    const std::string key(name);
    duk_dup(ctx, object);
    duk_swap_top(ctx, -2);
    if (duk_safe_call(ctx, &Put::Run, const_cast<char*>(key.c_str()), 2, 1) != 0) {
        throw ScriptException("writing '" + key + "' failed");
    }
}

bool HasScriptMember(ScriptContext& context, int index, std::string_view name) {
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    const std::string key(name);
    struct Has {
        static duk_ret_t Run(duk_context* c, void* k) {
            duk_push_boolean(c, duk_has_prop_string(c, -1, static_cast<const char*>(k)));
            return 1;
        }
    };
    duk_dup(ctx, index);
    if (duk_safe_call(ctx, &Has::Run, const_cast<char*>(key.c_str()), 1, 1) != 0) {
        return false;
    }
    return duk_get_boolean(ctx, -1) != 0;
}

Variant CallScriptFunction(ScriptContext& context, int index, const Variant& thisValue,
                           std::span<const Variant> arguments) {
    duk_context* ctx = context.ctx();
    StackGuard guard(ctx);
    if (!duk_is_callable(ctx, index)) {
        throw ScriptException("the value is not a function");
    }
    duk_dup(ctx, index);
    PushVariant(context, thisValue);
    for (const Variant& argument : arguments) {
        PushVariant(context, argument);
    }
    ScriptError error;
    if (!context.CallMethod(static_cast<int>(arguments.size()), &error)) {
        throw ScriptException(error.message);
    }
    return ToVariant(context, -1);
}

}  // namespace zr::engine::sim

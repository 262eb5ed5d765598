#include "engine/sim/ScriptObjectDispatch.h"

#include <duktape.h>

#include "engine/sim/DispatchBridge.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {

ScriptObjectDispatch::ScriptObjectDispatch(ScriptContext& context, int index)
    : m_document(context.document().weak_from_this()),
      m_key(context.Retain(index)),
      m_callable(duk_is_callable(context.ctx(), index) != 0) {}

ScriptObjectDispatch::~ScriptObjectDispatch() {
    if (auto document = m_document.lock()) {
        document->script().Release(m_key);
    }
}

std::shared_ptr<SimDocument> ScriptObjectDispatch::EnterPage() const {
    auto document = m_document.lock();
    if (!document || document->IsUnloaded()) {
        throw ScriptException("the page that owns this object has been unloaded");
    }
    return document;
}

HRESULT ScriptObjectDispatch::GetIDsOfNames(std::u16string_view name, LCID /*locale*/, DISPID* id) {
    *id = DISPID_UNKNOWN;
    const std::string narrow = ToUtf8(name);
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == narrow) {
            *id = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    try {
        if (!HasMember(narrow)) {
            return DISP_E_UNKNOWNNAME;
        }
    } catch (const ScriptException&) {
        return DISP_E_UNKNOWNNAME;
    }
    m_names.push_back(narrow);
    *id = static_cast<DISPID>(m_names.size());
    return S_OK;
}

HRESULT ScriptObjectDispatch::Invoke(DISPID id, LCID /*locale*/, WORD flags,
                                     std::span<const Variant> arguments, Variant* result) {
    Variant ignored;
    Variant& out = result != nullptr ? *result : ignored;
    try {
        if (id == DISPID_VALUE) {
            if ((flags & DISPATCH_METHOD) == 0 || !m_callable) {
                return DISP_E_MEMBERNOTFOUND;
            }
            out = CallWith(Variant(), arguments);
            return S_OK;
        }
        if (id < 1 || static_cast<std::size_t>(id) > m_names.size()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const std::string& name = m_names[static_cast<std::size_t>(id - 1)];
        if ((flags & DISPATCH_PROPERTYPUT) != 0) {
            if (arguments.size() != 1) {
                return DISP_E_BADPARAMCOUNT;
            }
            PutMember(name, arguments[0]);
            return S_OK;
        }
        auto document = EnterPage();
        ScriptContext& context = document->script();
        duk_context* ctx = context.ctx();
        StackGuard guard(ctx);
        context.PushRetained(m_key);
        const duk_idx_t self = duk_get_top_index(ctx);
        SafeGetProperty(ctx, self, name.c_str());
        if ((flags & DISPATCH_METHOD) != 0 && duk_is_callable(ctx, -1)) {
            // A method call runs with this object as `this`.
            out = CallScriptFunction(context, -1, ToVariant(context, self), arguments);
            return S_OK;
        }
        if ((flags & DISPATCH_PROPERTYGET) == 0 || !arguments.empty()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        out = ToVariant(context, -1);
        return S_OK;
    } catch (const ScriptException&) {
        return DISP_E_EXCEPTION;
    }
}

Variant ScriptObjectDispatch::GetMember(std::string_view name) {
    auto document = EnterPage();
    ScriptContext& context = document->script();
    StackGuard guard(context.ctx());
    context.PushRetained(m_key);
    return GetScriptMember(context, -1, name);
}

void ScriptObjectDispatch::PutMember(std::string_view name, const Variant& value) {
    auto document = EnterPage();
    ScriptContext& context = document->script();
    StackGuard guard(context.ctx());
    context.PushRetained(m_key);
    PutScriptMember(context, -1, name, value);
}

bool ScriptObjectDispatch::HasMember(std::string_view name) {
    auto document = EnterPage();
    ScriptContext& context = document->script();
    StackGuard guard(context.ctx());
    context.PushRetained(m_key);
    return HasScriptMember(context, -1, name);
}

Variant ScriptObjectDispatch::CallWith(const Variant& thisValue,
                                       std::span<const Variant> arguments) {
    auto document = EnterPage();
    ScriptContext& context = document->script();
    StackGuard guard(context.ctx());
    context.PushRetained(m_key);
    return CallScriptFunction(context, -1, thisValue, arguments);
}

bool ScriptObjectDispatch::PushIfHome(ScriptContext& context) {
    auto document = m_document.lock();
    if (!document || &document->script() != &context) {
        return false;
    }
    context.PushRetained(m_key);
    return true;
}

}  // namespace zr::engine::sim

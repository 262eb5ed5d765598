#include "engine/sim/SimWindow.h"

#include <duktape.h>

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/ScriptContext.h"
#include "engine/sim/ScriptNative.h"
#include "engine/sim/ScriptObjectDispatch.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/SimFrames.h"
#include "engine/sim/SimLocation.h"

namespace zr::engine::sim {

SimWindow::SimWindow(std::weak_ptr<BrowsingContext> context) : m_context(std::move(context)) {}

std::shared_ptr<SimDocument> SimWindow::Page() const {
    auto context = m_context.lock();
    auto document = context ? context->document() : nullptr;
    if (!document || document->IsUnloaded()) {
        throw ScriptException("the window has no page");
    }
    return document;
}

HRESULT SimWindow::execScript(std::u16string_view code, std::u16string_view language,
                              Variant* result) {
    if (result != nullptr) {
        *result = Variant();
    }
    auto context = m_context.lock();
    auto document = context ? context->document() : nullptr;
    if (!document) {
        return E_FAIL;
    }
    return document->ExecScript(code, language);
}

std::shared_ptr<Dispatch> SimWindow::event() {
    auto context = m_context.lock();
    auto document = context ? context->document() : nullptr;
    return document ? document->currentEvent() : nullptr;
}

std::shared_ptr<HtmlLocation> SimWindow::location() {
    auto context = m_context.lock();
    return context ? context->location() : nullptr;
}

std::shared_ptr<HtmlDocument> SimWindow::document() {
    auto context = m_context.lock();
    return context ? context->document() : nullptr;
}

std::shared_ptr<HtmlFramesCollection> SimWindow::frames() {
    auto context = m_context.lock();
    return context ? context->frames() : nullptr;
}

Variant SimWindow::opener() {
    auto context = m_context.lock();
    return context ? context->opener() : Variant();
}

HRESULT SimWindow::put_opener(const Variant& opener) {
    auto context = m_context.lock();
    if (!context) {
        return E_FAIL;
    }
    context->set_opener(opener);
    return S_OK;
}

HRESULT SimWindow::GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) {
    try {
        return Page()->GlobalDispatch()->GetIDsOfNames(name, locale, id);
    } catch (const ScriptException&) {
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
}

HRESULT SimWindow::Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                          Variant* result) {
    try {
        return Page()->GlobalDispatch()->Invoke(id, locale, flags, arguments, result);
    } catch (const ScriptException&) {
        return DISP_E_EXCEPTION;
    }
}

Variant SimWindow::GetMember(std::string_view name) {
    return Page()->GlobalDispatch()->GetMember(name);
}

void SimWindow::PutMember(std::string_view name, const Variant& value) {
    Page()->GlobalDispatch()->PutMember(name, value);
}

bool SimWindow::HasMember(std::string_view name) {
    return Page()->GlobalDispatch()->HasMember(name);
}

Variant SimWindow::CallWith(const Variant& /*thisValue*/, std::span<const Variant> /*arguments*/) {
    throw ScriptException("a window cannot be called");
}

bool SimWindow::PushIfHome(ScriptContext& context) {
    auto frame = m_context.lock();
    auto document = frame ? frame->document() : nullptr;
    if (!document || &document->script() != &context) {
        return false;
    }
    duk_push_global_object(context.ctx());
    return true;
}

}  // namespace zr::engine::sim

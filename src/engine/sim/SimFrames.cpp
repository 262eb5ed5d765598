#include "engine/sim/SimFrames.h"

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/SimWindow.h"

namespace zr::engine::sim {

SimFrames::SimFrames(std::weak_ptr<BrowsingContext> context) : m_context(std::move(context)) {
    m_members.AddProperty(u"length", [this] { return Variant::Int32(length()); });
    m_members.AddMethod(u"item", [this](std::span<const Variant> arguments, Variant* result) {
        if (arguments.size() != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        auto index = arguments[0].ToInt32();
        if (!index) {
            return DISP_E_TYPEMISMATCH;
        }
        auto frame = item(*index);
        if (!frame) {
            return E_INVALIDARG;
        }
        *result = Variant::Object(std::move(frame));
        return S_OK;
    });
}

LONG SimFrames::length() {
    auto context = m_context.lock();
    return context ? static_cast<LONG>(context->children().size()) : 0;
}

std::shared_ptr<Dispatch> SimFrames::item(LONG index) {
    auto context = m_context.lock();
    if (!context || index < 0 || static_cast<std::size_t>(index) >= context->children().size()) {
        return nullptr;
    }
    return context->children()[static_cast<std::size_t>(index)]->window();
}

}  // namespace zr::engine::sim

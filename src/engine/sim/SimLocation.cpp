#include "engine/sim/SimLocation.h"

#include "engine/sim/BrowsingContext.h"
#include "engine/sim/SimDocument.h"
#include "engine/sim/Utf.h"

namespace zr::engine::sim {

SimLocation::SimLocation(std::weak_ptr<BrowsingContext> context) : m_context(std::move(context)) {
    m_members.AddProperty(u"href", [this] { return Variant::String(toString()); });
    auto addressMethod = [this](bool replacing) {
        return [this, replacing](std::span<const Variant> arguments, Variant* /*result*/) {
            if (arguments.size() != 1) {
                return DISP_E_BADPARAMCOUNT;
            }
            auto url = arguments[0].ToText();
            return url ? Navigate(*url, replacing) : DISP_E_TYPEMISMATCH;
        };
    };
    m_members.AddMethod(u"replace", addressMethod(true));
    m_members.AddMethod(u"assign", addressMethod(false));
    m_members.AddMethod(u"toString",
                        [this](std::span<const Variant> /*arguments*/, Variant* result) {
                            *result = Variant::String(toString());
                            return S_OK;
                        });
}

std::u16string SimLocation::toString() {
    auto context = m_context.lock();
    auto document = context ? context->document() : nullptr;
    return document ? FromUtf8(document->urlText()) : std::u16string();
}

HRESULT SimLocation::replace(std::u16string_view url) {
    return Navigate(url, true);
}

HRESULT SimLocation::assign(std::u16string_view url) {
    return Navigate(url, false);
}

HRESULT SimLocation::Navigate(std::u16string_view url, bool replacing) {
    auto context = m_context.lock();
    auto document = context ? context->document() : nullptr;
    if (!document || document->IsUnloaded()) {
        return E_FAIL;
    }
    document->NavigateTo(ToUtf8(url), "", replacing ? HistoryAction::Replace : HistoryAction::Push);
    return S_OK;
}

}  // namespace zr::engine::sim

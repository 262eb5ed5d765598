#include "engine/WebBrowser.h"

#include <array>

#include "engine/HtmlDocument.h"

namespace zr::engine {
namespace {

struct NamedMember {
    std::u16string_view name;
    DISPID id;
};

constexpr std::array<NamedMember, 5> kMembers = {{
    {u"GoBack", DISPID_GOBACK},
    {u"Document", DISPID_DOCUMENT},
    {u"LocationURL", DISPID_LOCATIONURL},
    {u"Navigate2", DISPID_NAVIGATE2},
    {u"Refresh", DISPID_REFRESH},
}};

}  // namespace

HRESULT WebBrowser::GetIDsOfNames(std::u16string_view name, LCID /*locale*/, DISPID* id) {
    for (const NamedMember& member : kMembers) {
        if (SameMemberName(member.name, name)) {
            *id = member.id;
            return S_OK;
        }
    }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT WebBrowser::Invoke(DISPID id, LCID /*locale*/, WORD flags,
                           std::span<const Variant> arguments, Variant* result) {
    Variant ignored;
    Variant& out = result != nullptr ? *result : ignored;
    const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    const bool call = (flags & DISPATCH_METHOD) != 0;
    switch (id) {
        case DISPID_DOCUMENT:
            if (!get) {
                return DISP_E_MEMBERNOTFOUND;
            }
            out = Variant::Object(Document());
            return S_OK;
        case DISPID_LOCATIONURL:
            if (!get) {
                return DISP_E_MEMBERNOTFOUND;
            }
            out = Variant::String(LocationURL());
            return S_OK;
        case DISPID_GOBACK:
            return call ? GoBack() : DISP_E_MEMBERNOTFOUND;
        case DISPID_REFRESH:
            return call ? Refresh() : DISP_E_MEMBERNOTFOUND;
        case DISPID_NAVIGATE2: {
            if (!call) {
                return DISP_E_MEMBERNOTFOUND;
            }
            if (arguments.empty() || arguments.size() > 5) {
                return DISP_E_BADPARAMCOUNT;
            }
            const std::u16string* url = arguments[0].AsString();
            if (url == nullptr) {
                return DISP_E_TYPEMISMATCH;
            }
            auto argument = [&](std::size_t index) {
                return index < arguments.size() ? arguments[index] : Variant();
            };
            // A dispatch variant cannot carry a byte array: only an empty body goes this way.
            if (!argument(3).IsEmpty()) {
                return DISP_E_TYPEMISMATCH;
            }
            return Navigate2(*url, argument(1), argument(2), {}, argument(4));
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace zr::engine

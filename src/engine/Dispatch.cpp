#include "engine/Dispatch.h"

namespace zr::engine {

bool SameMemberName(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

HRESULT GetPropertyByName(Dispatch& object, std::u16string_view name, Variant* value) {
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object.GetIDsOfNames(name, 0, &id);
    if (FAILED(hr)) {
        return hr;
    }
    return object.Invoke(id, 0, DISPATCH_PROPERTYGET, {}, value);
}

HRESULT CallMethodByName(Dispatch& object, std::u16string_view name,
                         std::span<const Variant> arguments, Variant* result) {
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object.GetIDsOfNames(name, 0, &id);
    if (FAILED(hr)) {
        return hr;
    }
    return object.Invoke(id, 0, DISPATCH_METHOD, arguments, result);
}

}  // namespace zr::engine

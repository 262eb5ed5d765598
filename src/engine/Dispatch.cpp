#include "engine/Dispatch.h"

#include <cstdio>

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

std::string HostFailureText(HRESULT hr, std::string_view name) {
    if (hr == DISP_E_TYPEMISMATCH) {
        return "type mismatch in the arguments of '" + std::string(name) + "'";
    }
    if (hr == DISP_E_BADPARAMCOUNT) {
        return "wrong number of arguments for '" + std::string(name) + "'";
    }
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) {
        return "the object has no member '" + std::string(name) + "'";
    }
    char text[96];
    std::snprintf(text, sizeof text, "the call of '%.40s' failed (0x%08X)",
                  std::string(name).c_str(), static_cast<unsigned>(hr));
    return text;
}

}  // namespace zr::engine

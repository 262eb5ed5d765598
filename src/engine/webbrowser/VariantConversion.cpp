#include "engine/webbrowser/VariantConversion.h"

#include "engine/ScriptNumber.h"
#include "engine/webbrowser/AutomationText.h"
#include "engine/webbrowser/ComDispatch.h"
#include "engine/webbrowser/HostObjectDispatch.h"

namespace zr::engine::webbrowser {
namespace {

constexpr int kMaxReferenceSteps = 8;

// Any other scalar (currency, date, decimal) goes as the automation layer's own text of it.
std::optional<Variant> AsText(const VARIANT& value) {
    ScopedVariant text;
    if (FAILED(::VariantChangeType(text.Get(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
        return std::nullopt;
    }
    return Variant::String(TextOf(V_BSTR(&text.value()), ::SysStringLen(V_BSTR(&text.value()))));
}

// A value held through a reference to a scalar (VT_BYREF | VT_I4, ...), copied out of it.
std::optional<Variant> FromScalarReference(const VARIANT& value) {
    ScopedVariant copy;
    if (FAILED(::VariantCopyInd(copy.Get(), const_cast<VARIANT*>(&value)))) {
        return std::nullopt;
    }
    if ((V_VT(&copy.value()) & VT_BYREF) != 0) {
        return std::nullopt;
    }
    return FromVariant(copy.value());
}

}  // namespace

const VARIANT& Dereferenced(const VARIANT& value) {
    const VARIANT* current = &value;
    for (int step = 0; step < kMaxReferenceSteps && V_VT(current) == (VT_BYREF | VT_VARIANT) &&
                       V_VARIANTREF(current) != nullptr;
         ++step) {
        current = V_VARIANTREF(current);
    }
    return *current;
}

std::optional<Variant> FromVariant(const VARIANT& given) {
    const VARIANT& value = Dereferenced(given);
    switch (V_VT(&value)) {
        case VT_EMPTY:
        case VT_NULL:
            return Variant();
        case VT_ERROR:
            // A missing optional argument (DISP_E_PARAMNOTFOUND) or any other error code.
            return Variant();
        case VT_BOOL:
            return Variant::Bool(V_BOOL(&value) != VARIANT_FALSE);
        case VT_I1:
            return VariantFromInteger(V_I1(&value));
        case VT_UI1:
            return VariantFromInteger(V_UI1(&value));
        case VT_I2:
            return VariantFromInteger(V_I2(&value));
        case VT_UI2:
            return VariantFromInteger(V_UI2(&value));
        case VT_I4:
            return VariantFromInteger(V_I4(&value));
        case VT_UI4:
            return VariantFromInteger(V_UI4(&value));
        case VT_INT:
            return VariantFromInteger(V_INT(&value));
        case VT_UINT:
            return VariantFromInteger(V_UINT(&value));
        case VT_I8:
            return VariantFromInteger(V_I8(&value));
        case VT_R4:
            return VariantFromScriptNumber(V_R4(&value));
        case VT_R8:
            return VariantFromScriptNumber(V_R8(&value));
        case VT_BSTR:
            return Variant::String(TextOf(V_BSTR(&value), ::SysStringLen(V_BSTR(&value))));
        case VT_DISPATCH:
            return Variant::Object(WrapComObject(V_DISPATCH(&value)));
        case VT_UNKNOWN:
            return Variant::Object(WrapComObject(V_UNKNOWN(&value)));
        case VT_CY:
        case VT_DATE:
        case VT_DECIMAL:
        case VT_UI8:
            return AsText(value);
        default:
            break;
    }
    if ((V_VT(&value) & VT_BYREF) != 0 && (V_VT(&value) & VT_ARRAY) == 0) {
        return FromScalarReference(value);
    }
    return std::nullopt;
}

Variant ValueOf(const VARIANT& value) {
    std::optional<Variant> converted = FromVariant(value);
    if (!converted) {
        return {};
    }
    return std::move(*converted);
}

void ToVariant(const Variant& value, VARIANT* out) {
    ::VariantInit(out);
    switch (value.type()) {
        case Variant::Type::Empty:
            return;
        case Variant::Type::Bool:
            V_VT(out) = VT_BOOL;
            V_BOOL(out) = *value.AsBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        case Variant::Type::Int32:
            V_VT(out) = VT_I4;
            V_I4(out) = *value.AsInt32();
            return;
        case Variant::Type::String: {
            const std::u16string& text = *value.AsString();
            V_VT(out) = VT_BSTR;
            V_BSTR(out) = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                              static_cast<UINT>(text.size()));
            return;
        }
        case Variant::Type::Dispatch:
            V_VT(out) = VT_DISPATCH;
            V_DISPATCH(out) = ComObjectFor(value.AsObject());
            return;
    }
}

}  // namespace zr::engine::webbrowser

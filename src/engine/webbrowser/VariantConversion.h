// Values between the automation layer's VARIANT and the engine interface's Variant, as the HTML
// control hands them over: script numbers come as VT_I4 or VT_R8, booleans as VARIANT_BOOL (true
// is -1), text as BSTR, objects as IDispatch, a missing optional argument as VT_ERROR.
#pragma once

#include <optional>

#include "engine/Variant.h"
#include "engine/webbrowser/ComHeaders.h"

namespace zr::engine::webbrowser {

// A VARIANT cleared with its holder.
class ScopedVariant {
public:
    ScopedVariant() { ::VariantInit(&m_value); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ~ScopedVariant() { ::VariantClear(&m_value); }

    VARIANT* Get() { return &m_value; }
    const VARIANT& value() const { return m_value; }

private:
    VARIANT m_value;
};

// The value a VARIANT carries, following references (VT_BYREF) to it; nothing for a kind this
// interface cannot carry (an array, a record). Null reads as empty: the interface has no null.
std::optional<Variant> FromVariant(const VARIANT& value);

// FromVariant's value, or empty for a kind the interface cannot carry.
Variant ValueOf(const VARIANT& value);

// Writes `value` into `out`, which the caller has initialised (VariantInit) or cleared.
void ToVariant(const Variant& value, VARIANT* out);

// The VARIANT a reference points to, through any number of VT_BYREF | VT_VARIANT steps.
const VARIANT& Dereferenced(const VARIANT& value);

}  // namespace zr::engine::webbrowser

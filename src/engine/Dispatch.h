// Late-bound objects: what an automation IDispatch is to the browser control. Page scripts
// reach host objects (window.external, an opener from another control) through it, and the
// host reads script objects (a window's event) through it, by member name.
//
// Arguments travel in their natural order (first argument first), not reversed as in a COM
// parameter block.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Variant.h"
#include "platform/Types.h"

namespace zr::engine {

using DISPID = LONG;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;

// Invoke kinds; a script call of a member asks for the method or the property value at once.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

// The member raised an exception (a script error inside a script object).
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009u);

class Dispatch {
public:
    virtual ~Dispatch() = default;

    // The member's id for its name (compared ignoring case, as automation names are), or
    // DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) = 0;
    // Calls the member. `result` may be null when the caller wants no result. Failures:
    // DISP_E_MEMBERNOTFOUND (no such member, or not of the asked kind), DISP_E_BADPARAMCOUNT,
    // DISP_E_TYPEMISMATCH (an argument that does not convert).
    virtual HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                           Variant* result) = 0;
};

// Automation names compare ignoring the case of ASCII letters.
bool SameMemberName(std::u16string_view a, std::u16string_view b);

// The text a failed call of a host object's member throws in the page, in every engine.
std::string HostFailureText(HRESULT hr, std::string_view name);

// Looks the name up and reads it as a property with no arguments.
HRESULT GetPropertyByName(Dispatch& object, std::u16string_view name, Variant* value);
// Looks the name up and calls it as a method.
HRESULT CallMethodByName(Dispatch& object, std::u16string_view name,
                         std::span<const Variant> arguments, Variant* result);

// The interface query of a dispatch object: the object as `Interface`, or null when it does not
// offer it.
template <class Interface>
std::shared_ptr<Interface> QueryInterface(const std::shared_ptr<Dispatch>& object) {
    return std::dynamic_pointer_cast<Interface>(object);
}

}  // namespace zr::engine

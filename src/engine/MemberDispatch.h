// A dispatch object built from a table of named members, for objects whose members are known
// when they are made (an event object, a test's stand-in for the host's external object).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Dispatch.h"

namespace zr::engine {

class MemberDispatch : public Dispatch {
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<HRESULT(const Variant& value)>;
    using Method = std::function<HRESULT(std::span<const Variant> arguments, Variant* result)>;

    // A property; without a setter it is read-only (a put fails with DISP_E_MEMBERNOTFOUND).
    void AddProperty(std::u16string name, Getter getter, Setter setter = {});
    // A method. Reading it as a property fails with DISP_E_MEMBERNOTFOUND, so that a script
    // engine can tell a method from a value.
    void AddMethod(std::u16string name, Method method);

    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override;
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override;

private:
    struct Member {
        std::u16string name;
        Getter getter;
        Setter setter;
        Method method;
    };
    std::vector<Member> m_members;  // a member's DISPID is its index plus one
};

// An interface (HtmlLocation, HtmlElement ...) whose dispatch access comes from a member table
// that the implementation fills in its constructor.
template <class Interface>
class WithMemberTable : public Interface {
public:
    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override {
        return m_members.GetIDsOfNames(name, locale, id);
    }
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override {
        return m_members.Invoke(id, locale, flags, arguments, result);
    }

protected:
    MemberDispatch m_members;
};

}  // namespace zr::engine

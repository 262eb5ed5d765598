#include "engine/MemberDispatch.h"

#include <utility>

namespace zr::engine {
void MemberDispatch::AddProperty(std::u16string name, Getter getter, Setter setter) {
    m_members.push_back({std::move(name), std::move(getter), std::move(setter), {}});
}

void MemberDispatch::AddMethod(std::u16string name, Method method) {
    m_members.push_back({std::move(name), {}, {}, std::move(method)});
}

HRESULT MemberDispatch::GetIDsOfNames(std::u16string_view name, LCID /*locale*/, DISPID* id) {
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (SameMemberName(m_members[i].name, name)) {
            *id = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT MemberDispatch::Invoke(DISPID id, LCID /*locale*/, WORD flags,
                               std::span<const Variant> arguments, Variant* result) {
    if (id < 1 || static_cast<std::size_t>(id) > m_members.size()) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const Member& member = m_members[static_cast<std::size_t>(id - 1)];
    if (member.method) {
        if ((flags & DISPATCH_METHOD) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        Variant ignored;
        return member.method(arguments, result != nullptr ? result : &ignored);
    }
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
        if (!member.setter) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (arguments.size() != 1) {
            return DISP_E_BADPARAMCOUNT;
        }
        return member.setter(arguments[0]);
    }
    if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!arguments.empty()) {
        return DISP_E_BADPARAMCOUNT;
    }
    if (result != nullptr) {
        *result = member.getter();
    }
    return S_OK;
}

}  // namespace zr::engine

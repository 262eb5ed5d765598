// Dispatch maps: the methods of a command target that scripts reach by name, one line per
// method; the argument and result kinds come from the handler's own signature:
//
//     static constexpr AFX_DISPMAP_ENTRY dispatchEntries[] = {
//         DISP_FUNCTION<&CScriptBridge::SB_GetVersion>("SB_GetVersion"),  // std::string()
//         DISP_FUNCTION<&CScriptBridge::SB_PopUp>("SB_PopUp"),  // bool(const std::string&)
//     };
//     static constexpr AFX_DISPMAP dispatchMap{&CCmdTarget::dispatchMap, dispatchEntries};
//
// Arguments may be text (std::string, in the ANSI code page) or bool; results text, bool or
// nothing. A script's argument is converted to the declared kind as the automation layer
// converts (numbers and "true"/"false" to bool; numbers and booleans to text); one that cannot
// be converted refuses the call before the method runs.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/Dispatch.h"
#include "engine/Variant.h"

namespace zr {

class CCmdTarget;

enum class AfxDispKind { None, Bool, String };

// A disconnected interface: its object has been deleted.
inline constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108u);

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr std::size_t kMaxDispatchArguments = 4;

struct AFX_DISPMAP_ENTRY {
    const char* lpszName;
    AfxDispKind vtResult;
    std::array<AfxDispKind, kMaxDispatchArguments> argumentKinds;
    std::size_t argumentCount;
    // Converts the arguments, calls the method, converts its result.
    HRESULT(*pfn)
    (CCmdTarget& target, std::span<const engine::Variant> arguments, engine::Variant* result);
};

struct AFX_DISPMAP {
    const AFX_DISPMAP* pBaseMap;
    std::span<const AFX_DISPMAP_ENTRY> entries;
};

// An interface the object answers (with its dispatch interface) besides IUnknown and IDispatch.
struct AFX_INTERFACEMAP_ENTRY {
    IID iid;
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* pBaseMap;
    std::span<const AFX_INTERFACEMAP_ENTRY> entries;
};

// The entry for `name` (compared ignoring case) in the map or its bases, with its dispatch id
// (its position in the map, this class's entries first, counted from 1); null when none.
const AFX_DISPMAP_ENTRY* AfxFindDispatchEntry(const AFX_DISPMAP* map, std::u16string_view name,
                                              engine::DISPID* id);
// The entry with this dispatch id, or null.
const AFX_DISPMAP_ENTRY* AfxDispatchEntryFromId(const AFX_DISPMAP* map, engine::DISPID id);

namespace afx {

template <class T>
constexpr AfxDispKind DispKindOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<Plain>) {
        return AfxDispKind::None;
    } else if constexpr (std::is_same_v<Plain, bool>) {
        return AfxDispKind::Bool;
    } else {
        static_assert(std::is_same_v<Plain, std::string>,
                      "automation methods take and return text (std::string) or bool");
        return AfxDispKind::String;
    }
}

// The script's value as the declared kind, or nothing when it does not convert.
std::optional<bool> BoolArgument(const engine::Variant& value);
std::optional<std::string> TextArgument(const engine::Variant& value);
engine::Variant TextResult(const std::string& text);

template <class T>
std::optional<std::remove_cvref_t<T>> ConvertArgument(const engine::Variant& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<T>, bool>) {
        return BoolArgument(value);
    } else {
        return TextArgument(value);
    }
}

template <class Member>
struct DispatchTraits;
template <class Class, class Result, class... Arguments>
struct DispatchTraits<Result (Class::*)(Arguments...)> {
    using ClassType = Class;
    using ResultType = Result;
    using ArgumentTuple = std::tuple<std::remove_cvref_t<Arguments>...>;
    static constexpr std::size_t count = sizeof...(Arguments);
    static constexpr std::array<AfxDispKind, kMaxDispatchArguments> Kinds() {
        std::array<AfxDispKind, kMaxDispatchArguments> kinds{};
        std::size_t i = 0;
        ((kinds[i++] = DispKindOf<Arguments>()), ...);
        (void)i;
        return kinds;
    }
};

template <auto Handler, std::size_t... Index>
HRESULT InvokeWith(CCmdTarget& target, std::span<const engine::Variant> arguments,
                   engine::Variant* result, std::index_sequence<Index...>) {
    using Traits = DispatchTraits<decltype(Handler)>;
    using Arguments = typename Traits::ArgumentTuple;
    (void)arguments;
    std::tuple<std::optional<std::tuple_element_t<Index, Arguments>>...> converted{
        ConvertArgument<std::tuple_element_t<Index, Arguments>>(arguments[Index])...};
    if (!(std::get<Index>(converted).has_value() && ...)) {
        return DISP_E_TYPEMISMATCH;
    }
    auto& object = static_cast<typename Traits::ClassType&>(target);
    if constexpr (std::is_void_v<typename Traits::ResultType>) {
        (object.*Handler)(*std::get<Index>(converted)...);
        if (result != nullptr) {
            *result = engine::Variant();
        }
    } else {
        auto value = (object.*Handler)(*std::get<Index>(converted)...);
        if (result != nullptr) {
            if constexpr (std::is_same_v<decltype(value), bool>) {
                *result = engine::Variant::Bool(value);
            } else {
                *result = TextResult(value);
            }
        }
    }
    return S_OK;
}

template <auto Handler>
HRESULT InvokeMethod(CCmdTarget& target, std::span<const engine::Variant> arguments,
                     engine::Variant* result) {
    using Traits = DispatchTraits<decltype(Handler)>;
    if (arguments.size() != Traits::count) {
        return DISP_E_BADPARAMCOUNT;
    }
    return InvokeWith<Handler>(target, arguments, result,
                               std::make_index_sequence<Traits::count>());
}

}  // namespace afx

template <auto Handler>
constexpr AFX_DISPMAP_ENTRY DISP_FUNCTION(const char* name) {
    using Traits = afx::DispatchTraits<decltype(Handler)>;
    static_assert(Traits::count <= kMaxDispatchArguments, "too many automation arguments");
    return {name, afx::DispKindOf<typename Traits::ResultType>(), Traits::Kinds(), Traits::count,
            &afx::InvokeMethod<Handler>};
}

}  // namespace zr

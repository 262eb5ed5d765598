// Whether a function of ours can be called through a Windows SDK function-pointer type.
//
// On x64 Windows there is one calling convention (CALLBACK and WINAPI change nothing), so a call
// through another pointer type is sound when the result and each parameter have the same
// representation: pointers for pointers and handles, integers of the same size and signedness
// (our DWORD is unsigned int, the SDK's unsigned long: 32 bits both). Anything else needs a
// trampoline. Portable on purpose: no SDK header, so that the rule can be tested anywhere.
#pragma once

#include <type_traits>

namespace zr::win32 {

template <typename A, typename B>
constexpr bool SameRepresentation() {
    if constexpr (std::is_same_v<A, B>) {
        return true;
    } else if constexpr (std::is_pointer_v<A> && std::is_pointer_v<B>) {
        return true;
    } else if constexpr (std::is_integral_v<A> && std::is_integral_v<B>) {
        return sizeof(A) == sizeof(B) && std::is_signed_v<A> == std::is_signed_v<B>;
    } else {
        return false;
    }
}

template <typename Theirs, typename Ours>
struct SameCallbackRepresentation : std::false_type {};

template <typename TheirResult, typename... TheirArgs, typename OurResult, typename... OurArgs>
struct SameCallbackRepresentation<TheirResult (*)(TheirArgs...), OurResult (*)(OurArgs...)> {
    static constexpr bool Parameters() {
        if constexpr (sizeof...(TheirArgs) != sizeof...(OurArgs)) {
            return false;
        } else {
            return (SameRepresentation<TheirArgs, OurArgs>() && ...);
        }
    }
    static constexpr bool value = SameRepresentation<TheirResult, OurResult>() && Parameters();
};

template <typename Theirs, typename Ours>
Theirs CallbackToWindows(Ours callback) {
    static_assert(SameCallbackRepresentation<Theirs, Ours>::value,
                  "the callback's types differ from the SDK's in representation: use a trampoline");
    return reinterpret_cast<Theirs>(callback);
}

template <typename Ours, typename Theirs>
Ours CallbackFromWindows(Theirs callback) {
    static_assert(SameCallbackRepresentation<Theirs, Ours>::value,
                  "the callback's types differ from the SDK's in representation: use a trampoline");
    return reinterpret_cast<Ours>(callback);
}

}  // namespace zr::win32

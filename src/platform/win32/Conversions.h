// Conversions between the seam's types and the Windows SDK's, for the adapter's one-call
// forwarders. Include after the seam's headers (it includes the SDK).
//
// Every conversion is a reinterpret_cast between types of identical representation: handles are
// pointers on both sides, 32-bit integers differ only in spelling (our DWORD is unsigned int,
// the SDK's unsigned long; both 32 bits on Windows), and every structure has the SDK's layout,
// which Layouts.h proves field by field. A type without a mapping does not compile.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Platform.h"
#include "platform/win32/CallbackRepresentation.h"
#include "platform/win32/WindowsHeaders.h"

namespace zr::win32 {

// The SDK's type for one of ours; specialised below and in Layouts.h.
template <typename Ours>
struct WindowsTypeOf;
template <typename Ours>
struct WindowsTypeOf<const Ours> {
    using type = const typename WindowsTypeOf<Ours>::type;
};
template <typename Ours>
struct WindowsTypeOf<Ours*> {
    using type = typename WindowsTypeOf<Ours>::type*;
};

// Handles: our HWND is zr::HWND__*, the SDK's (with STRICT) ::HWND__*.
template <>
struct WindowsTypeOf<zr::HWND__> {
    using type = ::HWND__;
};
template <>
struct WindowsTypeOf<zr::HINSTANCE__> {
    using type = ::HINSTANCE__;
};
template <>
struct WindowsTypeOf<zr::HHOOK__> {
    using type = ::HHOOK__;
};
template <>
struct WindowsTypeOf<zr::HKEY__> {
    using type = ::HKEY__;
};
template <>
struct WindowsTypeOf<zr::HMENU__> {
    using type = ::HMENU__;
};
template <>
struct WindowsTypeOf<zr::HACCEL__> {
    using type = ::HACCEL__;
};
template <>
struct WindowsTypeOf<zr::HDC__> {
    using type = ::HDC__;
};
template <>
struct WindowsTypeOf<zr::HBITMAP__> {
    using type = ::HBITMAP__;
};
template <>
struct WindowsTypeOf<zr::HFONT__> {
    using type = ::HFONT__;
};
template <>
struct WindowsTypeOf<zr::HBRUSH__> {
    using type = ::HBRUSH__;
};
template <>
struct WindowsTypeOf<zr::HICON__> {
    using type = ::HICON__;
};
template <>
struct WindowsTypeOf<zr::HRGN__> {
    using type = ::HRGN__;
};
template <>
struct WindowsTypeOf<zr::IMAGELIST_> {
    using type = ::_IMAGELIST;
};

// 32-bit integers behind out-parameters (DWORD*, LONG*).
template <>
struct WindowsTypeOf<std::uint32_t> {
    using type = ::DWORD;
};
template <>
struct WindowsTypeOf<std::int32_t> {
    using type = ::LONG;
};
static_assert(sizeof(std::uint32_t) == sizeof(::DWORD) && std::is_unsigned_v<::DWORD>);
static_assert(sizeof(std::int32_t) == sizeof(::LONG) && std::is_signed_v<::LONG>);

// Wide text: both are UTF-16 code units on Windows.
template <>
struct WindowsTypeOf<char16_t> {
    using type = wchar_t;
};
static_assert(sizeof(char16_t) == sizeof(wchar_t) && std::is_unsigned_v<wchar_t>);

// A handle, a pointer to a structure or an out-parameter, as the SDK types it.
template <typename Ours>
auto ToWindows(Ours* value) {
    return reinterpret_cast<typename WindowsTypeOf<Ours>::type*>(value);
}

// An SDK handle or pointer as ours: FromWindows<HWND>(::GetParent(...)).
template <typename Ours, typename Theirs>
Ours FromWindows(Theirs* value) {
    static_assert(std::is_pointer_v<Ours>);
    static_assert(std::is_same_v<typename WindowsTypeOf<std::remove_pointer_t<Ours>>::type, Theirs>,
                  "no such mapping between the seam's type and the SDK's");
    return reinterpret_cast<Ours>(value);
}

// Every callback the seam declares, checked once; WNDCLASSEXA carries a WNDPROC inside.
static_assert(SameCallbackRepresentation<::WNDPROC, zr::WNDPROC>::value);
static_assert(SameCallbackRepresentation<::DLGPROC, zr::DLGPROC>::value);
static_assert(SameCallbackRepresentation<::HOOKPROC, zr::HOOKPROC>::value);
static_assert(SameCallbackRepresentation<::WNDENUMPROC, zr::WNDENUMPROC>::value);
static_assert(SameCallbackRepresentation<::TIMERPROC, zr::TIMERPROC>::value);
static_assert(SameCallbackRepresentation<::WAITORTIMERCALLBACK, zr::WAITORTIMERCALLBACK>::value);
static_assert(SameCallbackRepresentation<::FARPROC, zr::FARPROC>::value);

}  // namespace zr::win32

#include "platform/win32/Layouts.h"

// What every automation object implemented here shares: a thread-safe reference count that
// starts at one (the creator's), and no type information.
#pragma once

#include <atomic>

#include "engine/webbrowser/ComHeaders.h"

namespace zr::engine::webbrowser {

class ReferenceCount {
public:
    ::ULONG Add() { return ++m_count; }
    // The references left; the owner deletes itself at zero.
    ::ULONG Drop() { return --m_count; }

private:
    std::atomic<::ULONG> m_count{1};
};

// IDispatch::GetTypeInfoCount and GetTypeInfo of an object that describes no types.
::HRESULT NoTypeInfoCount(::UINT* count);
::HRESULT NoTypeInfo(ITypeInfo** info);

}  // namespace zr::engine::webbrowser

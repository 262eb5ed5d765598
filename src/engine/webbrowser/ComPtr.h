// One reference on a component-runtime interface, released with the holder.
#pragma once

#include <utility>

#include "engine/webbrowser/ComHeaders.h"

namespace zr::engine::webbrowser {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Adds a reference to `pointer`.
    explicit ComPtr(T* pointer) : m_pointer(pointer) {
        if (m_pointer != nullptr) {
            m_pointer->AddRef();
        }
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* pointer) {
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    // For an out parameter: releases what is held first.
    T** Receive() {
        Reset();
        return &m_pointer;
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(m_pointer, nullptr); }
    void Reset() {
        if (T* old = std::exchange(m_pointer, nullptr)) {
            old->Release();
        }
    }

    // The same object under another interface; empty when it does not offer it.
    template <class U>
    ComPtr<U> As(const ::IID& iid) const {
        ComPtr<U> result;
        if (m_pointer != nullptr) {
            m_pointer->QueryInterface(iid, reinterpret_cast<void**>(result.Receive()));
        }
        return result;
    }

private:
    T* m_pointer = nullptr;
};

}  // namespace zr::engine::webbrowser

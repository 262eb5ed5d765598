#include "framework/CHandleMap.h"

#include "framework/CWnd.h"

namespace zr {

CHandleMap::CHandleMap() = default;

CHandleMap::~CHandleMap() {
    DeleteTemp();
}

CWnd* CHandleMap::LookupPermanent(HWND hwnd) const {
    const auto found = m_permanent.find(hwnd);
    return found != m_permanent.end() ? found->second : nullptr;
}

CWnd* CHandleMap::LookupTemporary(HWND hwnd) const {
    const auto found = m_temporary.find(hwnd);
    return found != m_temporary.end() ? found->second.get() : nullptr;
}

void CHandleMap::SetPermanent(HWND hwnd, CWnd& wnd) {
    m_permanent[hwnd] = &wnd;
}

void CHandleMap::RemoveHandle(HWND hwnd) {
    m_permanent.erase(hwnd);
    const auto temporary = m_temporary.find(hwnd);
    if (temporary != m_temporary.end()) {
        temporary->second->m_hWnd = nullptr;
        m_temporary.erase(temporary);
    }
}

CWnd* CHandleMap::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) {
        return nullptr;
    }
    if (CWnd* permanent = LookupPermanent(hwnd)) {
        return permanent;
    }
    if (CWnd* temporary = LookupTemporary(hwnd)) {
        return temporary;
    }
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
    CWnd* result = wrapper.get();
    m_temporary.emplace(hwnd, std::move(wrapper));
    return result;
}

void CHandleMap::DeleteTemp() {
    // A temporary object only borrows its window: it must not destroy it.
    for (auto& [hwnd, wrapper] : m_temporary) {
        wrapper->m_hWnd = nullptr;
    }
    m_temporary.clear();
}

void CHandleMap::Clear() {
    DeleteTemp();
    m_permanent.clear();
}

}  // namespace zr

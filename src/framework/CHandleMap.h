// The map from window handles to the window objects of this thread. A permanent object is one
// the program made and attached; a temporary object wraps a window that has none (another
// program's, or one made without the library) and lives until the next idle time.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/Types.h"

namespace zr {

class CWnd;

class CHandleMap {
public:
    CHandleMap();
    ~CHandleMap();
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    CWnd* LookupPermanent(HWND hwnd) const;
    CWnd* LookupTemporary(HWND hwnd) const;
    void SetPermanent(HWND hwnd, CWnd& wnd);
    void RemoveHandle(HWND hwnd);
    // The permanent object, or a temporary one made for the handle; null for a null handle.
    CWnd* FromHandle(HWND hwnd);
    // Forgets the temporary objects (the library does so when the thread is idle).
    void DeleteTemp();
    // Forgets every handle; the permanent objects are left alone (tests use this after a
    // failure left windows behind).
    void Clear();

    std::size_t PermanentCount() const { return m_permanent.size(); }
    std::size_t TemporaryCount() const { return m_temporary.size(); }

private:
    std::unordered_map<HWND, CWnd*> m_permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> m_temporary;
};

}  // namespace zr

// Objects that a window hands out through the accessibility library: a window answering the
// registered "WM_HTML_GETOBJECT" message registers its document here and answers with the
// LRESULT it gets; ObjectFromLresult turns that LRESULT back into the object. As on Windows an
// LRESULT serves one ObjectFromLresult call.
#pragma once

#include <functional>
#include <map>
#include <mutex>

#include "platform/Types.h"

namespace zr::sim {

class AccessibleObjects {
public:
    // Hands out the object for an interface: S_OK with *object set (a reference added), or a
    // failure code such as E_NOINTERFACE.
    using Factory = std::function<HRESULT(const IID& iid, void** object)>;

    LRESULT Register(Factory factory);
    void Revoke(LRESULT result);
    HRESULT ObjectFromLresult(LRESULT result, const IID& iid, void** object);

private:
    std::mutex m_mutex;
    std::map<LRESULT, Factory> m_objects;
    LRESULT m_next = 0x10000;
};

}  // namespace zr::sim

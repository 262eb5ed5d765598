#include "framework/COleDispatchImpl.h"

#include <exception>

#include "framework/CCmdTarget.h"
#include "framework/CException.h"

namespace zr {

HRESULT COleDispatchImpl::GetIDsOfNames(std::u16string_view name, LCID /*locale*/,
                                        engine::DISPID* id) {
    if (m_pTarget == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    if (AfxFindDispatchEntry(m_pTarget->GetDispatchMap(), name, id) == nullptr) {
        return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
}

HRESULT COleDispatchImpl::Invoke(engine::DISPID id, LCID /*locale*/, WORD flags,
                                 std::span<const engine::Variant> arguments,
                                 engine::Variant* result) {
    if (m_pTarget == nullptr) {
        return RPC_E_DISCONNECTED;
    }
    const AFX_DISPMAP_ENTRY* entry = AfxDispatchEntryFromId(m_pTarget->GetDispatchMap(), id);
    // Methods are called, not read: a plain property read of a method is not a member, so
    // that a script can tell methods from values.
    if (entry == nullptr || (flags & engine::DISPATCH_METHOD) == 0) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // The object may release its last reference inside the method; keep it alive until the
    // call has returned (unless its creator deletes it meanwhile, which disconnects us).
    m_pTarget->InternalAddRef();
    HRESULT hr = S_OK;
    try {
        hr = entry->pfn(*m_pTarget, arguments, result);
    } catch (CException&) {
        // The automation layer turns a method's failure into an error for the caller; it must
        // not unwind through the script engine.
        hr = engine::DISP_E_EXCEPTION;
    } catch (std::exception&) {
        hr = engine::DISP_E_EXCEPTION;
    }
    if (m_pTarget != nullptr) {
        m_pTarget->InternalRelease();
    }
    return hr;
}

}  // namespace zr

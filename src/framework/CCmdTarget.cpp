#include "framework/CCmdTarget.h"

#include "framework/CCmdUI.h"
#include "framework/COleDispatchImpl.h"
#include "framework/ControlEvent.h"

namespace zr {
namespace {

// The entry of `map` (or its bases) for this routed delivery, searched in map order.
const AFX_MSGMAP_ENTRY* FindRoutedEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id,
                                        const AFX_EVENT* event) {
    for (; map != nullptr; map = map->pBaseMap) {
        for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
            if (entry.nMessage != message || entry.nCode != code || id < entry.nID ||
                id > entry.nLastID) {
                continue;
            }
            if (event != nullptr && entry.nDispID != event->m_dispid) {
                continue;
            }
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() {
    if (const std::shared_ptr<COleDispatchImpl> dispatch = m_xDispatch.lock()) {
        dispatch->Disconnect();
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    // A notification's code travels in the low word and its message (WM_NOTIFY) in the high
    // word; plain commands and control notifications of WM_COMMAND have a zero high word.
    UINT message = WM_COMMAND;
    UINT entryCode = static_cast<UINT>(code);
    const AFX_EVENT* event = nullptr;
    if (code == CN_EVENT) {
        message = AFX_EVENT_ENTRY;
        event = static_cast<const AFX_EVENT*>(extra);
    } else if (code != CN_UPDATE_COMMAND_UI) {
        const UINT packed = static_cast<UINT>(code);
        message = HIWORD(packed) != 0 ? HIWORD(packed) : WM_COMMAND;
        entryCode = LOWORD(packed);
    }
    const AFX_MSGMAP_ENTRY* entry = FindRoutedEntry(GetMessageMap(), message, entryCode, id, event);
    if (entry == nullptr) {
        return FALSE;
    }
    if (handlerInfo != nullptr) {
        handlerInfo->pTarget = this;
        handlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.nID = id;
    call.pExtra = extra;
    if (code == CN_UPDATE_COMMAND_UI) {
        // An update handler may hand the request on to the next target in the route.
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        cmdUI->m_bContinueRouting = FALSE;
        entry->pfn(*this, call);
        return cmdUI->m_bContinueRouting ? FALSE : TRUE;
    }
    entry->pfn(*this, call);
    return TRUE;
}

void CCmdTarget::EnableAutomation() {
    m_bAutomationEnabled = TRUE;
}

std::shared_ptr<engine::Dispatch> CCmdTarget::GetIDispatch() {
    if (!m_bAutomationEnabled) {
        return nullptr;
    }
    if (std::shared_ptr<COleDispatchImpl> existing = m_xDispatch.lock()) {
        return existing;
    }
    // The interface's holders together own one reference; the last one to let go releases it.
    InternalAddRef();
    std::shared_ptr<COleDispatchImpl> dispatch(new COleDispatchImpl(*this),
                                               [](COleDispatchImpl* released) {
                                                   if (CCmdTarget* owner = released->target()) {
                                                       owner->InternalRelease();
                                                   }
                                                   delete released;
                                               });
    m_xDispatch = dispatch;
    return dispatch;
}

std::shared_ptr<engine::Dispatch> CCmdTarget::InternalQueryInterface(const IID& iid) {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        return GetIDispatch();
    }
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map != nullptr; map = map->pBaseMap) {
        for (const AFX_INTERFACEMAP_ENTRY& entry : map->entries) {
            if (entry.iid == iid) {
                return GetIDispatch();
            }
        }
    }
    return nullptr;
}

DWORD CCmdTarget::InternalAddRef() {
    return ++m_dwRef;
}

DWORD CCmdTarget::InternalRelease() {
    if (m_dwRef == 0) {
        return 0;
    }
    const DWORD count = --m_dwRef;
    if (count == 0) {
        OnFinalRelease();
    }
    return count;
}

void CCmdTarget::OnFinalRelease() {
    delete this;
}

}  // namespace zr

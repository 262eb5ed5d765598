// The base of everything that takes commands: command routing through message maps, and
// automation (methods reached by name from scripts) through dispatch maps.
#pragma once

#include <memory>

#include "framework/CObject.h"
#include "framework/DispatchMap.h"
#include "framework/MessageMap.h"

namespace zr {

class COleDispatchImpl;

class CCmdTarget : public CObject {
public:
    CCmdTarget();
    ~CCmdTarget() override;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Routes a command (CN_COMMAND or a control's notification code, packed with WM_NOTIFY in
    // the high word for notifications), an update request (CN_UPDATE_COMMAND_UI, `extra` is the
    // CCmdUI) or a control event (CN_EVENT, `extra` is the AFX_EVENT) to this object's handler.
    // With `handlerInfo`, only tells whether there is a handler. True when handled.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
    virtual const AFX_MSGMAP* GetMessageMap() const { return &messageMap; }

    // --- Automation ------------------------------------------------------------------------
    // Lets scripts reach the methods of the dispatch map through GetIDispatch.
    void EnableAutomation();
    BOOL IsAutomationEnabled() const { return m_bAutomationEnabled; }
    // The object's dispatch interface, or null when automation is not enabled. Every holder of
    // the returned pointer shares one reference on the object; when the last one lets go, the
    // reference is released. Deleting the object disconnects the interface: later calls fail.
    std::shared_ptr<engine::Dispatch> GetIDispatch();
    // The interface for `iid`: IUnknown, IDispatch and the interface map's entries are answered
    // with the dispatch interface; null for anything else.
    std::shared_ptr<engine::Dispatch> InternalQueryInterface(const IID& iid);

    // Reference counting: the creator holds the first reference. When the count reaches zero,
    // OnFinalRelease runs (by default it deletes the object).
    DWORD InternalAddRef();
    DWORD InternalRelease();
    DWORD ExternalAddRef() { return InternalAddRef(); }
    DWORD ExternalRelease() { return InternalRelease(); }
    virtual void OnFinalRelease();

    virtual const AFX_DISPMAP* GetDispatchMap() const { return &dispatchMap; }
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const { return &interfaceMap; }

    static constexpr AFX_MSGMAP messageMap{nullptr, {}};
    static constexpr AFX_DISPMAP dispatchMap{nullptr, {}};
    static constexpr AFX_INTERFACEMAP interfaceMap{nullptr, {}};
    inline static const CRuntimeClass runtimeClass{"CCmdTarget", &CObject::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    DWORD m_dwRef = 1;

private:
    BOOL m_bAutomationEnabled = FALSE;
    std::weak_ptr<COleDispatchImpl> m_xDispatch;  // the interface handed out, while held
};

}  // namespace zr

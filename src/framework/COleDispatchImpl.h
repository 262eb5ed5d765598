// The dispatch interface of a command target with automation enabled: scripts reach the
// methods of its dispatch map by name. The interface holds one reference on its object for as
// long as anyone holds the interface; deleting the object disconnects it.
#pragma once

#include "engine/Dispatch.h"

namespace zr {

class CCmdTarget;

class COleDispatchImpl final : public engine::Dispatch {
public:
    explicit COleDispatchImpl(CCmdTarget& target) : m_pTarget(&target) {}

    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, engine::DISPID* id) override;
    HRESULT Invoke(engine::DISPID id, LCID locale, WORD flags,
                   std::span<const engine::Variant> arguments, engine::Variant* result) override;

    CCmdTarget* target() const { return m_pTarget; }
    // The object is going away: every later call fails with RPC_E_DISCONNECTED.
    void Disconnect() { m_pTarget = nullptr; }

private:
    CCmdTarget* m_pTarget;
};

}  // namespace zr

// Objects of the HTML control seen through the engine interface: late binding by name over the
// control's own IDispatch, and the way back from an engine object to a component-runtime one.
#pragma once

#include <memory>

#include "engine/Dispatch.h"
#include "engine/webbrowser/ComPtr.h"

namespace zr::engine::webbrowser {

// An engine object that stands for one object of the control.
class ComBacked {
public:
    virtual ~ComBacked() = default;
    virtual IDispatch* comObject() const = 0;
};

// GetIDsOfNames and Invoke of the engine interface, carried out on `object`. Arguments come in
// their natural order and go out reversed, as the automation layer's parameter block has them;
// a property put passes its value as the named argument DISPID_PROPERTYPUT.
HRESULT ComGetIDsOfNames(IDispatch* object, std::u16string_view name, LCID locale, DISPID* id);
HRESULT ComInvoke(IDispatch* object, DISPID id, LCID locale, WORD flags,
                  std::span<const Variant> arguments, Variant* result);

// An engine interface (Dispatch, HtmlDocument, ...) whose dispatch access is the control's.
template <class Interface>
class ComDispatchOf : public Interface, public ComBacked {
public:
    explicit ComDispatchOf(ComPtr<IDispatch> object) : m_object(std::move(object)) {}

    HRESULT GetIDsOfNames(std::u16string_view name, LCID locale, DISPID* id) override {
        return ComGetIDsOfNames(m_object.Get(), name, locale, id);
    }
    HRESULT Invoke(DISPID id, LCID locale, WORD flags, std::span<const Variant> arguments,
                   Variant* result) override {
        return ComInvoke(m_object.Get(), id, locale, flags, arguments, result);
    }
    IDispatch* comObject() const override { return m_object.Get(); }

protected:
    template <class T>
    ComPtr<T> As(const ::IID& iid) const {
        return m_object.template As<T>(iid);
    }

private:
    ComPtr<IDispatch> m_object;
};

// A script object of the control with nothing but late binding (an event object, a plain
// script object).
using ComScriptObject = ComDispatchOf<Dispatch>;

// The engine object for an object of the control: the document or window adapter when it is
// one, else a plain script object; the engine object itself when it is one of the host's own
// objects coming back. Null for null.
std::shared_ptr<Dispatch> WrapComObject(IUnknown* object);

// The reverse: the control's object behind an engine object, or a new automation object over
// one of the host's own. Carries a reference for the caller; null for null.
IDispatch* ComObjectFor(const std::shared_ptr<Dispatch>& object);

}  // namespace zr::engine::webbrowser

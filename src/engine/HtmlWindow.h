// A document's window: where the host runs script, and where it reads the current event.
#pragma once

#include <memory>
#include <string>

#include "engine/Dispatch.h"

namespace zr::engine {

class HtmlDocument;
class HtmlFramesCollection;
class HtmlLocation;

class HtmlWindow : public Dispatch {
public:
    // Runs `code` in the window's document; `language` must name JavaScript ("javascript",
    // "jscript"). A script error is reported as page script errors are; the call then fails.
    virtual HRESULT execScript(std::u16string_view code, std::u16string_view language,
                               Variant* result) = 0;
    // The event being handled: during a script error, an object with the properties
    // "errorLine", "errorMessage" and "errorUrl". Null when no event is being handled.
    virtual std::shared_ptr<Dispatch> event() = 0;
    virtual std::shared_ptr<HtmlLocation> location() = 0;
    virtual std::shared_ptr<HtmlDocument> document() = 0;
    virtual std::shared_ptr<HtmlFramesCollection> frames() = 0;
    // The window that opened this one; the host sets it (a dispatch-typed variant).
    virtual Variant opener() = 0;
    virtual HRESULT put_opener(const Variant& opener) = 0;
};

}  // namespace zr::engine

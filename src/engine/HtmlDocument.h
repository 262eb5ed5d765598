// The control's document. Its command target runs print, find, view source and options.
#pragma once

#include <memory>
#include <string>

#include "engine/Dispatch.h"
#include "engine/OleCommandTarget.h"

namespace zr::engine {

class HtmlElement;
class HtmlFramesCollection;
class HtmlLocation;
class HtmlWindow;

class HtmlDocument : public Dispatch, public OleCommandTarget {
public:
    virtual std::shared_ptr<HtmlWindow> parentWindow() = 0;
    // The element that has the focus in the document (the body when nothing else has it), or
    // null before the document has a body.
    virtual std::shared_ptr<HtmlElement> activeElement() = 0;
    // The document's script object: its window, as a dispatch object.
    virtual std::shared_ptr<Dispatch> Script() = 0;
    virtual std::shared_ptr<HtmlFramesCollection> frames() = 0;
    virtual std::shared_ptr<HtmlLocation> location() = 0;
    virtual std::u16string url() = 0;
    virtual std::u16string title() = 0;
};

}  // namespace zr::engine

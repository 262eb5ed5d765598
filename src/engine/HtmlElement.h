// An element of a document, as the host sees it: the keyboard filter asks the focused one for
// its tag name and whether it edits text.
#pragma once

#include <string>

#include "engine/Dispatch.h"

namespace zr::engine {

class HtmlElement : public Dispatch {
public:
    // The tag name in upper case ("INPUT", "TEXTAREA", "BODY"), as the control reports it.
    virtual std::u16string tagName() = 0;
    // True for an element in which typing edits text: a text-kind input, a text area, an
    // element that is content-editable.
    virtual bool isTextEdit() = 0;
    virtual std::u16string id() = 0;
};

}  // namespace zr::engine

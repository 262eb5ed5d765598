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

// The interface identifiers under which the accessibility library hands out a document.
inline constexpr IID IID_IHTMLDocument = {
    0x626fc520, 0xa41e, 0x11cf, {0xa7, 0x31, 0x00, 0xa0, 0xc9, 0x08, 0x26, 0x37}};
inline constexpr IID IID_IHTMLDocument2 = {
    0x332c4425, 0x26cb, 0x11d0, {0xb4, 0x83, 0x00, 0xc0, 0x4f, 0xd9, 0x01, 0x19}};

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

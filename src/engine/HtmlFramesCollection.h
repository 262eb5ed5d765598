// The frames of a document: one window per frame or inline frame, in document order.
#pragma once

#include <memory>

#include "engine/Dispatch.h"

namespace zr::engine {

class HtmlFramesCollection : public Dispatch {
public:
    virtual LONG length() = 0;
    // The frame's window (query it for HtmlWindow); null when the index is out of range.
    virtual std::shared_ptr<Dispatch> item(LONG index) = 0;
};

}  // namespace zr::engine

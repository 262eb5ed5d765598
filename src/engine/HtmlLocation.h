// A window's address, as the results hand-back reads and replaces it.
#pragma once

#include <string>

#include "engine/Dispatch.h"

namespace zr::engine {

class HtmlLocation : public Dispatch {
public:
    // The full address of the window's document.
    virtual std::u16string toString() = 0;
    virtual std::u16string href() = 0;
    // Loads `url` in the window in place of the current page, which leaves the history.
    virtual HRESULT replace(std::u16string_view url) = 0;
    // Loads `url` in the window as a new history entry.
    virtual HRESULT assign(std::u16string_view url) = 0;
};

}  // namespace zr::engine

// An event of a hosted control on its way to the hosting window's event entries (ON_EVENT):
// its dispatch id and its arguments in the event's own order. An argument is a value, or an
// out-parameter that the handler may set (a cancel flag, a new window's dispatch object).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Dispatch.h"
#include "engine/Variant.h"

namespace zr {

using AFX_EVENT_ARGUMENT = std::variant<engine::Variant, const std::vector<BYTE>*, bool*,
                                        std::shared_ptr<engine::Dispatch>*>;

struct AFX_EVENT {
    engine::DISPID m_dispid = 0;
    std::vector<AFX_EVENT_ARGUMENT> m_arguments;

    // The argument at `index` read as the asked kind; an empty value, an empty byte array or a
    // null out-parameter when there is none of that kind.
    std::u16string Text(std::size_t index) const;
    LONG Long(std::size_t index) const;
    bool Bool(std::size_t index) const;
    const std::vector<BYTE>& Bytes(std::size_t index) const;
    bool* Flag(std::size_t index) const;
    // A dispatch object passed by value (a navigating frame's browser object), or null.
    std::shared_ptr<engine::Dispatch> Object(std::size_t index) const;
    std::shared_ptr<engine::Dispatch>* DispatchOut(std::size_t index) const;
};

}  // namespace zr

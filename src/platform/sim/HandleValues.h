// Windows hands out handles as numbers in pointer types (keys, modules, kernel objects); the
// simulation makes them in this one place.
#pragma once

#include "platform/Types.h"

namespace zr::sim {

template <typename Handle>
Handle HandleFromValue(ULONG_PTR value) {
    return reinterpret_cast<Handle>(value);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace zr::sim

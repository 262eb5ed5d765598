// LoadStringA of the seam (user32) over the program's embedded string table.
#include <algorithm>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"
#include "resources/Resources.h"

namespace zr {

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = '\0';
    // Only the program's own image carries a string table.
    if (instance != nullptr &&
        instance != sim::Desktop::Current().machine().modules().ProgramModule()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    const std::optional<std::string_view> text = resources::FindString(id);
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // A text longer than the buffer is cut to fit, with its terminating zero.
    const std::size_t count =
        std::min<std::size_t>(text->size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text->data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace zr

// CloseHandle for every kernel object the simulation hands out.
#include <variant>

#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Machine.h"

namespace zr {

BOOL CloseHandle(HANDLE handle) {
    // The pseudo handles of the current process (-1) and thread (-2) need no closing.
    const auto value = reinterpret_cast<LONG_PTR>(handle);
    if (value == -1 || value == -2) {
        return TRUE;
    }
    sim::Machine& machine = sim::Desktop::Current().machine();
    std::optional<sim::KernelObject> object = machine.handles().Remove(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (const auto* file = std::get_if<sim::FileHandle>(&*object)) {
        machine.files().Close(file->file);
    }
    return TRUE;
}

}  // namespace zr

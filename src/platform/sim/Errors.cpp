// GetLastError / SetLastError of the simulated desktop: one code per thread.
#include "platform/Kernel.h"
#include "platform/sim/Desktop.h"

namespace zr {

DWORD GetLastError() {
    return sim::Desktop::Current().LastError();
}

void SetLastError(DWORD code) {
    sim::Desktop::Current().SetLastError(code);
}

}  // namespace zr

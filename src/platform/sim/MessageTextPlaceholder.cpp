// TEMPORARY, to be deleted when the simulated machine's FormatMessageA and LocalFree are merged:
// weak stand-ins so that the crypto branch links on its own. They behave as Windows does for a
// code without a message text (FormatMessageA fails with ERROR_MR_MID_NOT_FOUND), so callers
// take their "unknown error" path; the strong definitions replace them at link time.
#include "platform/Kernel.h"

namespace zr {
namespace {
constexpr DWORD kErrorMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND
}  // namespace

[[gnu::weak]] DWORD FormatMessageA(DWORD /*flags*/, LPCVOID /*source*/, DWORD /*messageId*/,
                                   DWORD /*languageId*/, LPSTR /*buffer*/, DWORD /*size*/,
                                   void* /*arguments*/) {
    SetLastError(kErrorMessageNotFound);
    return 0;
}

[[gnu::weak]] HLOCAL LocalFree(HLOCAL memory) {
    return memory;
}

}  // namespace zr

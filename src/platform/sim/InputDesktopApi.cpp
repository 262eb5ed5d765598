// The input desktop in the seam (user32): the candidate's own desktop, or the secure desktop,
// which no program opens.
#include "platform/InputDesktop.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/SecureDesktop.h"

namespace zr {

using sim::SeamCall;

namespace {

// The one desktop a program can open; its handle needs no bookkeeping.
HDESK const kDefaultDesktop = reinterpret_cast<HDESK>(static_cast<ULONG_PTR>(0x30));

}  // namespace

HDESK OpenInputDesktop(DWORD /*flags*/, BOOL /*inherit*/, DWORD /*desiredAccess*/) {
    SeamCall call("OpenInputDesktop");
    if (call.desktop().secureDesktop().Shown()) {
        return call.Fail<HDESK>(ERROR_ACCESS_DENIED, nullptr);
    }
    return kDefaultDesktop;
}

BOOL CloseDesktop(HDESK desktop) {
    SeamCall call("CloseDesktop");
    return desktop == kDefaultDesktop ? TRUE : call.Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
}

}  // namespace zr

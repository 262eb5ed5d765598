// The machine policy that hides fast user switching for the session, so the candidate cannot
// switch to another account, and puts it back afterwards.
#pragma once

#include "platform/Types.h"

namespace zr {

class DiagnosticLog;

// Sets the policy value to 1. `leaveAlone` becomes 1 when the value was already set before the
// session, could not be read, or is not a 32-bit number (someone else's setting, written to the
// log), so that the restore step keeps its hands off it. Returns ERROR_SUCCESS, or the error that
// kept the value from being written (ERROR_ACCESS_DENIED for a user without administrator
// rights), which is also written to the log.
LONG HideFastUserSwitching(BYTE& leaveAlone, const DiagnosticLog& log);

// Writes the value 0 back unless `leaveAlone` is set. An absent value comes back as 0.
void RestoreFastUserSwitching(BYTE leaveAlone);

}  // namespace zr

// The machine policy that hides fast user switching for the session, so the candidate cannot
// switch to another account, and puts it back afterwards.
#pragma once

#include "platform/Types.h"

namespace zr {

// Sets the policy value to 1. `leaveAlone` becomes 1 when the value was already set before the
// session (or could not be read), so that the restore step keeps its hands off it. Returns
// ERROR_SUCCESS, or the error that kept the value from being written (ERROR_ACCESS_DENIED for a
// user without administrator rights), for the caller to log.
LONG HideFastUserSwitching(BYTE& leaveAlone);

// Writes the value 0 back unless `leaveAlone` is set. An absent value comes back as 0.
void RestoreFastUserSwitching(BYTE leaveAlone);

}  // namespace zr

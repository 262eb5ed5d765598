// Ending another process from the lockdown, and saying why it could not be ended.
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

// Opens the process with the terminate right and ends it with exit code 0. ERROR_SUCCESS when it
// was ended, else the platform's error (ERROR_ACCESS_DENIED: it runs above this program).
DWORD EndProcessById(DWORD processId);

// "error 5, it runs with administrator rights", or "error N" for any other error.
std::string DescribeEndFailure(DWORD error);

}  // namespace zr

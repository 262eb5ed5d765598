// The terminal-server session the program runs in: whether it is a remote one, and who and
// which it is (for the log line and the session's process list).
#pragma once

#include <string>

#include "platform/Types.h"

namespace zr {

bool IsRemoteSession();
// The session's user name; empty when the query fails.
std::string SessionUserName();
// The session's id; 0 when the query fails.
DWORD SessionId();

}  // namespace zr

// The engine's window classes, registered on the current desktop the first time one of its
// windows is made there.
#pragma once

#include "platform/User.h"

namespace zr::engine::sim {

void RegisterEngineWindowClass(const char* className, WNDPROC procedure, HCURSOR cursor = nullptr);

}  // namespace zr::engine::sim

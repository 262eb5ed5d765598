// The engines' window classes (both engines on the simulated desktop), registered on the current
// desktop the first time one of its windows is made there.
#pragma once

#include "platform/User.h"

namespace zr::engine {

void RegisterEngineWindowClass(const char* className, WNDPROC procedure, HCURSOR cursor = nullptr);

}  // namespace zr::engine

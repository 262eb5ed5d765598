// The commands of zeruru-admin, one entry each; AdminCommands.cpp dispatches to them. Each may
// throw UsageError for bad input.
#pragma once

#include <span>
#include <string>

#include "lib/AdminCommands.h"

namespace zr::tools {

using Arguments = std::span<const std::string>;

int RunLinkCommand(Arguments arguments, AdminContext& context);
int RunFileCommand(Arguments arguments, AdminContext& context);
int RunDecodeCommand(Arguments arguments, AdminContext& context);
int RunCodeCommand(Arguments arguments, AdminContext& context);
int RunVerifyCommand(Arguments arguments, AdminContext& context);
int RunScrambleCommand(Arguments arguments, AdminContext& context);
int RunUnscrambleCommand(Arguments arguments, AdminContext& context);
int RunServeCommand(Arguments arguments, AdminContext& context);

}  // namespace zr::tools

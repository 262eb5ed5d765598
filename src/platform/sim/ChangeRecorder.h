// How the machine's parts report a change the program made, for the desktop's journal: the
// platform call, what it changed, the value it replaced and the new value.
#pragma once

#include <functional>
#include <string>

namespace zr::sim {

using ChangeRecorder = std::function<void(std::string call, std::string target, std::string before,
                                          std::string after)>;

}  // namespace zr::sim

// A registered window class.
#pragma once

#include <string>

#include "platform/User.h"

namespace zr::sim {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // kept as given: an integer resource or the caller's text
    HICON smallIcon = nullptr;
    bool system = false;  // "#32770", "BUTTON", ...: found from every module
};

}  // namespace zr::sim

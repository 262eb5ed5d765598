// Another program for the conformance suite on Windows: one top-level window of the class, title,
// rectangle, show command and extended style its command line names, and a message loop. The
// message WM_APP + 1 makes its thread stop answering, as a hung application's does. Written
// against the seam, like everything else here.
#include <sstream>
#include <string>

#include "platform/Kernel.h"
#include "platform/User.h"

namespace {

constexpr zr::UINT kHangMessage = zr::WM_APP + 1;
constexpr zr::DWORD kForever = 0xFFFFFFFF;

zr::LRESULT Procedure(zr::HWND hwnd, zr::UINT message, zr::WPARAM wParam, zr::LPARAM lParam) {
    if (message == kHangMessage) {
        zr::Sleep(kForever);
    }
    if (message == zr::WM_DESTROY) {
        zr::PostQuitMessage(0);
        return 0;
    }
    return zr::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
    // The command line: the program's path (perhaps quoted), then the class, the title, left,
    // top, right, bottom, the show command and the extended style.
    std::string commandLine = zr::GetCommandLineA();
    std::size_t start = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        start = commandLine.find('"', 1) + 1;
    } else {
        start = commandLine.find(' ');
    }
    std::istringstream arguments(commandLine.substr(start == std::string::npos ? 0 : start));
    std::string className;
    std::string title;
    zr::LONG left = 0;
    zr::LONG top = 0;
    zr::LONG right = 0;
    zr::LONG bottom = 0;
    int show = zr::SW_SHOWNORMAL;
    zr::DWORD exStyle = 0;
    arguments >> className >> title >> left >> top >> right >> bottom >> show >> exStyle;
    if (className.empty()) {
        return 2;
    }
    zr::WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = zr::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    zr::RegisterClassExA(&windowClass);
    const zr::HWND window = zr::CreateWindowExA(
        exStyle, className.c_str(), title.c_str(), zr::WS_OVERLAPPEDWINDOW, left, top, right - left,
        bottom - top, nullptr, nullptr, zr::GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        return 3;
    }
    if (show != zr::SW_HIDE) {
        zr::ShowWindow(window, show);
    }
    zr::MSG msg{};
    while (zr::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        zr::TranslateMessage(&msg);
        zr::DispatchMessageA(&msg);
    }
    return 0;
}

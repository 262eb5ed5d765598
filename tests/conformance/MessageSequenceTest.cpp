// The messages a window gets when it is created, shown, hidden and destroyed, in order, as the
// class library's windows rely on them. Only the messages named here are compared; others
// (icons, painting, input method) come and go between implementations.
#include <initializer_list>
#include <string>
#include <vector>

#include "Conformance.h"

namespace zr::conformance {
namespace {

struct Delivered {
    UINT message;
    WPARAM wParam;
};

std::vector<Delivered> g_recording;

bool Watched(UINT message) {
    switch (message) {
        case WM_NCCREATE:
        case WM_CREATE:
        case WM_SHOWWINDOW:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
        case WM_ACTIVATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_SIZE:
        case WM_MOVE:
        case WM_DESTROY:
        case WM_NCDESTROY:
            return true;
        default:
            return false;
    }
}

LRESULT Recording(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Watched(message)) {
        g_recording.push_back({message, wParam});
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::string Name(UINT message) {
    switch (message) {
        case WM_NCCREATE:
            return "WM_NCCREATE";
        case WM_CREATE:
            return "WM_CREATE";
        case WM_SHOWWINDOW:
            return "WM_SHOWWINDOW";
        case WM_ACTIVATEAPP:
            return "WM_ACTIVATEAPP";
        case WM_NCACTIVATE:
            return "WM_NCACTIVATE";
        case WM_ACTIVATE:
            return "WM_ACTIVATE";
        case WM_SETFOCUS:
            return "WM_SETFOCUS";
        case WM_KILLFOCUS:
            return "WM_KILLFOCUS";
        case WM_SIZE:
            return "WM_SIZE";
        case WM_MOVE:
            return "WM_MOVE";
        case WM_DESTROY:
            return "WM_DESTROY";
        case WM_NCDESTROY:
            return "WM_NCDESTROY";
        default:
            return std::to_string(message);
    }
}

std::string Show(const std::vector<UINT>& messages) {
    std::string text;
    for (const UINT message : messages) {
        text += Name(message) + " ";
    }
    return text;
}

void ExpectSequence(std::initializer_list<UINT> expected, const char* call) {
    std::vector<UINT> seen;
    for (const Delivered& delivered : g_recording) {
        seen.push_back(delivered.message);
    }
    EXPECT_EQ(seen, std::vector<UINT>(expected))
        << call << "\n  expected: " << Show(expected) << "\n  got:      " << Show(seen);
    g_recording.clear();
}

class MessageSequenceTest : public ConformanceTest {
protected:
    MessageSequenceTest() {
        g_recording.clear();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Recording;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ZrRecording";
        RegisterClassExA(&windowClass);
    }
};

TEST_F(MessageSequenceTest, CreateShowHideDestroy) {
    // CreateWindowExA of an overlapped window without WS_VISIBLE.
    const HWND window =
        CreateWindowExA(0, "ZrRecording", "recorded", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    ExpectSequence({WM_NCCREATE, WM_CREATE}, "CreateWindowExA");

    // ShowWindow(SW_SHOW): shown, activated (the program's first window), focused, then its
    // first size and position.
    ShowWindow(window, SW_SHOW);
    ExpectSequence(
        {WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE, WM_MOVE},
        "ShowWindow(SW_SHOW)");

    // ShowWindow(SW_HIDE) of the active window: hidden, deactivated, the focus taken away.
    ShowWindow(window, SW_HIDE);
    ExpectSequence({WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS},
                   "ShowWindow(SW_HIDE)");

    DestroyWindow(window);
    ExpectSequence({WM_DESTROY, WM_NCDESTROY}, "DestroyWindow");
}

}  // namespace
}  // namespace zr::conformance

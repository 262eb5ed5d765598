/*
 * Shared machinery for the conformance cases. Each test object builds its environment and
 * registers the window class for its own windows. On teardown it destroys those windows, pumps the
 * messages that follow, then drops the environment. ExpectConforms turns a result into a plain
 * check or, under Wine, into a report or an inverted check.
 */
#include "Conformance.h"

#include <iostream>

namespace zr::conformance {
namespace {

LRESULT OwnWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// The class is registered for every test and the result is not checked, so a class an earlier test
// registered stays in use.
ConformanceTest::ConformanceTest() : m_environment(MakeEnvironment()) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZrConformance";
    RegisterClassExA(&windowClass);
}

ConformanceTest::~ConformanceTest() {
    // The test's own windows go first, so that nothing of it is left on a real desktop.
    EnumWindows(
        [](HWND hwnd, LPARAM) -> BOOL {
            char name[32] = {};
            GetClassNameA(hwnd, name, sizeof name);
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            if (process == GetCurrentProcessId() && std::string(name) == "ZrConformance") {
                DestroyWindow(hwnd);
            }
            return TRUE;
        },
        0);
    // Handles what destroying the windows left queued, before the environment goes.
    Pump();
    m_environment.reset();
}

HWND ConformanceTest::CreateOwnWindow(const char* title, DWORD style, DWORD exStyle, RECT rect) {
    // The rect becomes a position and a size: the default {100,100,500,400} gives a 400 by 300
    // window at (100,100).
    return CreateWindowExA(exStyle, "ZrConformance", title, style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void Pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG msg{};
    // This is a do-while, so Pump() with zero handles the queue once and returns. The unsigned
    // difference still counts right when the tick count wraps.
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (milliseconds > 0) {
            Sleep(1);
        }
    } while (GetTickCount() - start < milliseconds);
}

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void ExpectConforms(bool conforms, const std::string& what, WineGap gap) {
    // Unsettled under Wine only prints. Known under Wine inverts the check, so a case Wine starts
    // passing fails. Any other gap, or any gap off Wine, is a plain expectation.
    if (gap == WineGap::Unsettled && RunningUnderWine()) {
        std::cout << "[ WINE     ] " << what << ": "
                  << (conforms ? "as Windows does" : "not as Windows does") << " in this run\n";
        return;
    }
    if (gap == WineGap::Known && RunningUnderWine()) {
        EXPECT_FALSE(conforms) << what
                               << ": Wine does it as Windows does now; remove the known gap "
                                  "(here and in docs/conformance.md)";
        return;
    }
    EXPECT_TRUE(conforms) << what;
}

}  // namespace zr::conformance

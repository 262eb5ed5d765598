#include "support/DesktopTest.h"

#include "platform/Kernel.h"
#include "platform/sim/Baton.h"

namespace zr::test {

DesktopTest::DesktopTest(const sim::DesktopOptions& options)
    : m_desktop(std::make_unique<sim::Desktop>(options)) {
    RegisterTestClass("TestWindow");
}

DesktopTest::~DesktopTest() = default;

sim::DesktopOptions DesktopTest::EmptyMachine() {
    sim::DesktopOptions options;
    options.defaultWindows = false;
    return options;
}

void DesktopTest::RegisterTestClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure ? procedure : DefWindowProcA;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

HWND DesktopTest::CreateOverlapped(const char* title, DWORD style, HWND owner) {
    return CreateWindowExA(0, "TestWindow", title, style, 100, 100, 400, 300, owner, nullptr,
                           nullptr, nullptr);
}

HWND DesktopTest::CreatePopup(const char* title, DWORD style, HWND owner, DWORD exStyle) {
    return CreateWindowExA(exStyle, "TestWindow", title, style, 50, 50, 200, 100, owner, nullptr,
                           nullptr, nullptr);
}

HWND DesktopTest::CreateChild(HWND parent, int id, DWORD style) {
    return CreateWindowExA(0, "TestWindow", "child", style, 10, 10, 50, 40, parent,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

void DesktopTest::Watch(HWND hwnd, sim::WatchRole role) {
    sim::BatonGuard guard(desktop().baton());
    desktop().recorder().Watch(hwnd, role);
}

void DesktopTest::WatchHooks() {
    sim::BatonGuard guard(desktop().baton());
    desktop().recorder().WatchHooks(true);
}

void DesktopTest::WatchNewWindows() {
    sim::BatonGuard guard(desktop().baton());
    desktop().recorder().WatchNewWindows(true);
}

void DesktopTest::ClearRecording() {
    sim::BatonGuard guard(desktop().baton());
    desktop().recorder().Clear();
}

void DesktopTest::RunFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG msg{};
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void DesktopTest::Pump() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace zr::test

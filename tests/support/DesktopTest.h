// A test fixture with a fresh simulated desktop per test (an empty machine unless a test asks
// for the default one), and the helpers most window tests need.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/User.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/MessageRecorder.h"

namespace zr::test {

class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() : DesktopTest(EmptyMachine()) {}
    explicit DesktopTest(const sim::DesktopOptions& options);
    ~DesktopTest() override;

    static sim::DesktopOptions EmptyMachine();
    sim::Desktop& desktop() { return *m_desktop; }

    // A class of the test module whose procedure is `procedure` (DefWindowProcA by default).
    static void RegisterTestClass(const char* name, WNDPROC procedure = nullptr);
    // A top-level overlapped window of the test class "TestWindow".
    HWND CreateOverlapped(const char* title = "test", DWORD style = WS_OVERLAPPEDWINDOW,
                          HWND owner = nullptr);
    HWND CreatePopup(const char* title = "popup", DWORD style = WS_POPUP, HWND owner = nullptr,
                     DWORD exStyle = 0);
    HWND CreateChild(HWND parent, int id = 1, DWORD style = WS_CHILD | WS_VISIBLE);

    void Watch(HWND hwnd, sim::WatchRole role = sim::WatchRole::Window);
    void WatchHooks();
    // Watches every window created from now on (creation messages come before a handle).
    void WatchNewWindows();
    void ClearRecording();
    // Dispatches everything there is to retrieve now, without waiting.
    void Pump();
    // Runs the program's message loop for `milliseconds` of the desktop's time, so that
    // scripted input, timers and other threads get their turn.
    static void RunFor(DWORD milliseconds);

private:
    std::unique_ptr<sim::Desktop> m_desktop;
};

// A desktop with the default machine (taskbar, other applications' windows).
class DefaultMachineTest : public DesktopTest {
protected:
    DefaultMachineTest() : DesktopTest(sim::DesktopOptions{}) {}
};

}  // namespace zr::test

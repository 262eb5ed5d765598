// The conformance suite: cases written against the seam alone, run on the simulated desktop and,
// through the Windows adapter, on Windows (under Wine in CI). What differs between the two
// worlds is only how a test starts: a fresh simulated desktop per test on Linux, nothing on
// Windows; and how another program comes up, so that a case can act on a window of another
// process (the simulation's other-process windows; on Windows a small helper program).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Kernel.h"
#include "platform/User.h"

namespace zr::conformance {

// The window another program shows.
struct OtherWindow {
    std::string title = "other";
    RECT rect{200, 150, 600, 450};
    int show =
        SW_SHOWNOACTIVATE;  // SW_SHOWNOACTIVATE, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, SW_HIDE
    DWORD exStyle = 0;
};

// The image the other program runs from (its file name).
inline constexpr const char* kOtherImageName = "zr-conformance-helper.exe";

// The world a test runs in.
class Environment {
public:
    virtual ~Environment() = default;
    // Another program, up and answering, with one top-level window; ends with the test.
    virtual HWND StartOtherProgram(const OtherWindow& window) = 0;
    // Its thread stops answering (it hangs for good).
    virtual void HangOtherProgram(HWND window) = 0;
    // "the simulated desktop" or "Windows".
    virtual std::string Name() const = 0;
};

// Made by each world (sim/ or win32/) for one test.
std::unique_ptr<Environment> MakeEnvironment();

// Each case runs in a fresh environment.
class ConformanceTest : public ::testing::Test {
protected:
    ConformanceTest();
    ~ConformanceTest() override;
    Environment& environment() { return *m_environment; }

    HWND StartOtherProgram(const OtherWindow& window = {}) {
        return m_environment->StartOtherProgram(window);
    }
    // A top-level window of this program (class "ZrConformance"), made with `style`.
    HWND CreateOwnWindow(const char* title, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0,
                         RECT rect = {100, 100, 500, 400});

private:
    std::unique_ptr<Environment> m_environment;
};

// Handles the messages that are there and lets `milliseconds` pass.
void Pump(DWORD milliseconds = 0);
// Pumps until `done` holds or `milliseconds` have passed; whether it holds.
template <typename Done>
bool PumpUntil(Done done, DWORD milliseconds = 2000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) {
            return false;
        }
        Pump(5);
    }
    return true;
}

// Whether the Windows side is Wine. Known Wine gaps (docs/conformance.md) are checked both ways:
// under Wine the case must still show the gap, so that a gap Wine closes is noticed. An unsettled
// one goes either way from run to run under Wine: there it is reported, not checked.
bool RunningUnderWine();
enum class WineGap { None, Known, Unsettled };
void ExpectConforms(bool conforms, const std::string& what, WineGap gap = WineGap::None);

}  // namespace zr::conformance

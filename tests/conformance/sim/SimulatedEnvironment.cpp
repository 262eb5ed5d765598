// The simulated desktop's side of the conformance suite: a fresh desktop per test, and other
// programs as the simulation's windows of other processes.
#include <memory>

#include "Conformance.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/Machine.h"

namespace zr::conformance {
namespace {

class SimulatedEnvironment final : public Environment {
public:
    SimulatedEnvironment() : m_desktop(std::make_unique<sim::Desktop>(EmptyMachine())) {}

    HWND StartOtherProgram(const OtherWindow& window) override {
        sim::BatonGuard guard(m_desktop->baton());
        sim::Machine& machine = m_desktop->machine();
        sim::ProcessFacts process{};
        process.parentProcessId = machine.facts().program.processId;
        process.imagePath =
            std::string("C:\\Program Files\\Zeruru Conformance\\") + kOtherImageName;
        process.sessionId = machine.facts().session.sessionId;
        process.threads = 1;
        sim::ForeignWindowSetup setup;
        setup.className = "ZrOther";
        setup.title = window.title;
        setup.rect = window.rect;
        setup.exStyle = window.exStyle;
        setup.visible = window.show != SW_HIDE;
        setup.showState = window.show == SW_SHOWMAXIMIZED     ? SW_SHOWMAXIMIZED
                          : window.show == SW_SHOWMINNOACTIVE ? SW_SHOWMINIMIZED
                                                              : SW_SHOWNORMAL;
        return m_desktop->foreignWindows().StartApplication(process, setup,
                                                            window.show == SW_SHOWMAXIMIZED);
    }

    void HangOtherProgram(HWND window) override {
        sim::BatonGuard guard(m_desktop->baton());
        m_desktop->foreignWindows().SetHung(window, true);
    }

    std::string Name() const override { return "the simulated desktop"; }

private:
    static sim::DesktopOptions EmptyMachine() {
        sim::DesktopOptions options;
        options.defaultWindows = false;
        return options;
    }

    std::unique_ptr<sim::Desktop> m_desktop;
};

}  // namespace

std::unique_ptr<Environment> MakeEnvironment() {
    return std::make_unique<SimulatedEnvironment>();
}

}  // namespace zr::conformance

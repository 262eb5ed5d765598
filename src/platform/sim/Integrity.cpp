#include "platform/sim/Integrity.h"

#include "platform/sim/Activation.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Threads.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {

Integrity::Integrity(Desktop& desktop) : m_desktop(desktop) {}

bool Integrity::ProcessAboveProgram(DWORD processId) const {
    Machine& machine = m_desktop.machine();
    if (!machine.facts().standardUser) {
        return false;
    }
    const std::optional<ProcessFacts> process = machine.processes().Find(processId);
    return process && process->elevated;
}

bool Integrity::WindowAboveProgram(HWND hwnd) const {
    const Window* window = m_desktop.tree().Find(hwnd);
    return window != nullptr && window->foreign && ProcessAboveProgram(window->processId);
}

bool Integrity::ForegroundAboveProgram() const {
    return WindowAboveProgram(m_desktop.activation().Foreground());
}

bool Integrity::Refuses(HWND hwnd) const {
    return m_desktop.threads().Current().kind != SimThread::Kind::Foreign &&
           WindowAboveProgram(hwnd);
}

}  // namespace zr::sim

#include "engine/sim/WindowTaskRunner.h"

#include "engine/EngineWindowClass.h"

namespace zr::engine::sim {
namespace {

constexpr const char* kClassName = "ZrSimEngineTasks";

}  // namespace

WindowTaskRunner::WindowTaskRunner() {
    RegisterEngineWindowClass(kClassName, &WindowProcedure);
    // A hidden pop-up without owner: never shown, never activated.
    m_window = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowTaskRunner::~WindowTaskRunner() {
    if (IsWindow(m_window)) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void WindowTaskRunner::Post(Task task) {
    const UINT_PTR id = m_nextId++;
    m_posted.emplace(id, std::move(task));
    if (!PostMessageA(m_window, kRunTaskMessage, id, 0)) {
        m_posted.erase(id);
    }
}

UINT_PTR WindowTaskRunner::StartTimer(UINT milliseconds, Task task) {
    const UINT_PTR id = m_nextId++;
    m_timers.emplace(id, std::move(task));
    if (SetTimer(m_window, id, milliseconds, nullptr) == 0) {
        m_timers.erase(id);
    }
    return id;
}

void WindowTaskRunner::StopTimer(UINT_PTR id) {
    if (m_timers.erase(id) > 0) {
        KillTimer(m_window, id);
    }
}

void WindowTaskRunner::RunPosted(UINT_PTR id) {
    auto found = m_posted.find(id);
    if (found == m_posted.end()) {
        return;
    }
    Task task = std::move(found->second);
    m_posted.erase(found);
    task();
}

void WindowTaskRunner::RunTimer(UINT_PTR id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        return;
    }
    // Engine timers fire once; a window timer would repeat.
    KillTimer(m_window, id);
    Task task = std::move(found->second);
    m_timers.erase(found);
    task();
}

LRESULT WindowTaskRunner::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* runner = reinterpret_cast<WindowTaskRunner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (runner != nullptr && message == kRunTaskMessage) {
        runner->RunPosted(wParam);
        return 0;
    }
    if (runner != nullptr && message == WM_TIMER) {
        runner->RunTimer(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace zr::engine::sim

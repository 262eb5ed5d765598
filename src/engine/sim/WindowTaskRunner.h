// The engine's tasks on the simulated desktop: a hidden window of the engine receives a posted
// message per task and a window timer per timer, so that pages load and page timers fire from
// the thread's message loop, on the desktop's clock.
#pragma once

#include <map>

#include "engine/sim/TaskRunner.h"
#include "platform/WindowMessages.h"

namespace zr::engine::sim {

class WindowTaskRunner : public TaskRunner {
public:
    // The message that stands for a posted task (its id in wParam).
    static constexpr UINT kRunTaskMessage = WM_APP + 0x2E1;

    // Creates the hidden window on the calling thread.
    WindowTaskRunner();
    ~WindowTaskRunner() override;
    WindowTaskRunner(const WindowTaskRunner&) = delete;
    WindowTaskRunner& operator=(const WindowTaskRunner&) = delete;

    void Post(Task task) override;
    UINT_PTR StartTimer(UINT milliseconds, Task task) override;
    void StopTimer(UINT_PTR id) override;

    HWND window() const { return m_window; }

private:
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunPosted(UINT_PTR id);
    void RunTimer(UINT_PTR id);

    HWND m_window = nullptr;
    std::map<UINT_PTR, Task> m_posted;
    std::map<UINT_PTR, Task> m_timers;
    UINT_PTR m_nextId = 1;
};

}  // namespace zr::engine::sim

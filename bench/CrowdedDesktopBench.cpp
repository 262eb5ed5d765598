// The process watch on a crowded machine, 300 processes and 50 top-level windows, beside its
// floor: one pass over the same windows, which every tick makes.
#include <benchmark/benchmark.h>

#include <string>

#include "WatchTicks.h"
#include "common/ProcessWide.h"
#include "platform/User.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/ForeignWindows.h"

namespace {

constexpr std::size_t kProcesses = 300;
constexpr int kWindows = 50;
constexpr zr::DWORD kFirstAddedProcessId = 20000;

zr::BOOL CountWindow(zr::HWND /*hwnd*/, zr::LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return zr::TRUE;
}

zr::BOOL SkipWindow(zr::HWND /*hwnd*/, zr::LPARAM /*parameter*/) {
    return zr::TRUE;
}

// The default machine grown to the size, with the browser's view among the windows; the added
// applications' windows are shown, the first tick hides them.
class CrowdedDesktop {
public:
    CrowdedDesktop() {
        zr::sim::MachineFacts& facts = m_desktop.machine().facts();
        const zr::DWORD session = facts.session.sessionId;
        for (zr::DWORD id = kFirstAddedProcessId; facts.processes.size() + 1 < kProcesses;
             id += 4) {
            facts.processes.push_back({id, zr::sim::kExplorerProcessId,
                                       "C:\\Program Files\\Application " + std::to_string(id) +
                                           "\\app" + std::to_string(id) + ".exe",
                                       session, 6, 0});
        }
        zr::WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = zr::DefWindowProcA;
        windowClass.lpszClassName = "BenchWindow";
        zr::RegisterClassExA(&windowClass);
        m_view = zr::CreateWindowExA(0, "BenchWindow", "view", zr::WS_POPUP, 0, 0, 800, 600,
                                     nullptr, nullptr, nullptr, nullptr);
        int windows = 0;
        zr::EnumWindows(CountWindow, reinterpret_cast<zr::LPARAM>(&windows));
        for (zr::DWORD id = kFirstAddedProcessId; windows < kWindows; id += 4, ++windows) {
            zr::sim::ForeignWindowSetup setup;
            setup.className = "Application";
            setup.title = "Application " + std::to_string(id);
            setup.processId = id;
            m_desktop.foreignWindows().Create(setup);
        }
    }
    ~CrowdedDesktop() { zr::ResetProcessWide(); }
    CrowdedDesktop(const CrowdedDesktop&) = delete;
    CrowdedDesktop& operator=(const CrowdedDesktop&) = delete;

    zr::HWND view() const { return m_view; }

    // What the machine holds, the program's own process and windows included.
    void Count(benchmark::State& state) {
        int windows = 0;
        zr::EnumWindows(CountWindow, reinterpret_cast<zr::LPARAM>(&windows));
        state.counters["windows"] = windows;
        state.counters["processes"] =
            static_cast<double>(m_desktop.machine().processes().All().size() + 1);
    }

private:
    zr::sim::Desktop m_desktop;
    zr::HWND m_view = nullptr;
};

// One tick with a foreign window in front, as in ProcessWatchTick; every fifth reads the 300
// processes against the blacklist.
void ProcessWatchTickCrowded(benchmark::State& state) {
    CrowdedDesktop desktop;
    zr::bench::TimeWatchTicks(state, desktop.view());
    desktop.Count(state);
}
BENCHMARK(ProcessWatchTickCrowded);

void EnumWindowsCrowded(benchmark::State& state) {
    CrowdedDesktop desktop;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zr::EnumWindows(SkipWindow, 0));
    }
    desktop.Count(state);
}
BENCHMARK(EnumWindowsCrowded);

}  // namespace

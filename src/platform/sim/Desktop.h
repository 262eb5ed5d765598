// The simulated Windows desktop: one object per test or scenario, installed as the current
// platform for as long as it lives. It keeps real state (windows, queues, registry, files,
// processes, time) so that tests can assert what the program did to the machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Types.h"
#include "platform/sim/CryptoProviders.h"
#include "platform/sim/Journal.h"
#include "platform/sim/Machine.h"
#include "platform/sim/RuntimeRandom.h"

namespace zr::sim {

class Activation;
class Baton;
class ClassRegistry;
class DeviceContexts;
class Dialogs;
class Drawings;
class ForeignWindows;
class GdiObjects;
class Hooks;
class Integrity;
class SecureDesktop;
class ImageLists;
class Keyboard;
class Menus;
class MessageBoxes;
class MessageRecorder;
class Messages;
class Scheduler;
class ScriptedUser;
class ShowStates;
class SystemMetrics;
class Threads;
class TimerQueue;
class Timers;
class Toolbars;
class VirtualClock;
class WindowLifecycle;
class WindowPositions;
class WindowTree;

// A monitor of the simulated machine, in virtual-screen coordinates.
struct Monitor {
    RECT area;
    bool primary = false;
};

// How a desktop starts. The defaults give one 1920 x 1080 monitor, the taskbar and a few
// windows of other applications.
struct DesktopOptions {
    std::vector<Monitor> monitors{{{0, 0, 1920, 1080}, true}};
    bool defaultWindows = true;  // the taskbar(s) and other applications' windows
    std::int64_t timeLimitMs = std::int64_t{10} * 60 * 1000;
    // Real time a waiting thread gives another real thread, busy outside the seam, to act
    // before the run is declared stuck.
    std::chrono::milliseconds stallWatchdog{2000};
};

// Something the run did wrong that does not stop it: a box nobody expected, a wait for input
// that never comes, the time limit.
struct Failure {
    std::int64_t timeMs;
    std::string text;
};

class Desktop {
public:
    Desktop();
    explicit Desktop(const DesktopOptions& options);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The installed desktop; aborts with a message when none is installed, since every seam
    // call needs one.
    static Desktop& Current();
    static Desktop* TryCurrent();

    Journal& journal() { return m_journal; }

    // The calling thread's last-error code (GetLastError / SetLastError).
    DWORD LastError() const;
    void SetLastError(DWORD code);

    // --- The desktop core: windows, queues, clock, input, modal user interface -------------
    Baton& baton() { return *m_baton; }
    VirtualClock& clock() { return *m_clock; }
    Threads& threads() { return *m_threads; }
    Scheduler& scheduler() { return *m_scheduler; }
    ClassRegistry& classes() { return *m_classes; }
    WindowTree& tree() { return *m_tree; }
    Messages& messages() { return *m_messages; }
    WindowPositions& positions() { return *m_positions; }
    ShowStates& showStates() { return *m_showStates; }
    Activation& activation() { return *m_activation; }
    WindowLifecycle& lifecycle() { return *m_lifecycle; }
    Timers& timers() { return *m_timers; }
    TimerQueue& timerQueue() { return *m_timerQueue; }
    Hooks& hooks() { return *m_hooks; }
    Keyboard& keyboard() { return *m_keyboard; }
    ScriptedUser& user() { return *m_user; }
    MessageBoxes& messageBoxes() { return *m_messageBoxes; }
    Dialogs& dialogs() { return *m_dialogs; }
    Menus& menus() { return *m_menus; }
    SystemMetrics& metrics() { return *m_metrics; }
    MessageRecorder& recorder() { return *m_recorder; }
    ForeignWindows& foreignWindows() { return *m_foreignWindows; }
    Integrity& integrity() { return *m_integrity; }
    SecureDesktop& secureDesktop() { return *m_secureDesktop; }
    const DesktopOptions& options() const { return m_options; }

    // Failures recorded so far (tests and the scenario runner read them).
    void RecordFailure(std::string text);
    std::vector<Failure> Failures() const;

    // Journals a change with the value it replaced, under the seam call being served.
    void JournalChange(std::string target, std::string before, std::string after);

    // Runs `action` on the installed desktop if it is still the one with `serial`.
    static void ForInstalled(std::uint64_t serial, const std::function<void(Desktop&)>& action);
    void OnThreadExit(DWORD threadId);
    // Runs `body` on a new real thread, joined when the desktop goes (CreateThread).
    void StartProgramThread(std::function<void()> body);
    std::uint64_t serial() const { return m_serial; }

    // --- Drawing: objects, device contexts, what windows show; image lists and toolbars ------
    GdiObjects& gdiObjects() { return *m_gdiObjects; }
    DeviceContexts& deviceContexts() { return *m_deviceContexts; }
    Drawings& drawings() { return *m_drawings; }
    ImageLists& imageLists() { return *m_imageLists; }
    Toolbars& toolbars() { return *m_toolbars; }

    // --- Crypto contexts and the runtime's generator (CryptoApi.cpp, RandomNumbers.cpp) ------
    CryptoProviders& cryptoProviders() { return m_cryptoProviders; }
    RuntimeRandom& runtimeRandom() { return m_runtimeRandom; }
    // --- The machine: registry, files, processes, modules, versions, time zone, runtime -------
    Machine& machine() { return *m_machine; }

private:
    Journal m_journal;
    mutable std::mutex m_lastErrorMutex;
    std::map<std::thread::id, DWORD> m_lastErrors;

    // --- The machine ----------------------------------------------------------------------------
    std::unique_ptr<Machine> m_machine;

    // --- The desktop core ------------------------------------------------------------------
    DesktopOptions m_options;
    std::uint64_t m_serial;
    std::unique_ptr<Baton> m_baton;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<Threads> m_threads;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ClassRegistry> m_classes;
    std::unique_ptr<WindowTree> m_tree;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<WindowPositions> m_positions;
    std::unique_ptr<ShowStates> m_showStates;
    std::unique_ptr<Activation> m_activation;
    std::unique_ptr<WindowLifecycle> m_lifecycle;
    std::unique_ptr<Timers> m_timers;
    std::unique_ptr<TimerQueue> m_timerQueue;
    std::unique_ptr<Hooks> m_hooks;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<ScriptedUser> m_user;
    std::unique_ptr<MessageBoxes> m_messageBoxes;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Menus> m_menus;
    std::unique_ptr<SystemMetrics> m_metrics;
    std::unique_ptr<MessageRecorder> m_recorder;
    std::unique_ptr<ForeignWindows> m_foreignWindows;
    std::unique_ptr<Integrity> m_integrity;
    std::unique_ptr<SecureDesktop> m_secureDesktop;
    std::mutex m_programThreadsMutex;
    std::vector<std::thread> m_programThreads;
    mutable std::mutex m_failuresMutex;
    std::vector<Failure> m_failures;

    // --- Drawing ------------------------------------------------------------------------------
    std::unique_ptr<GdiObjects> m_gdiObjects;
    std::unique_ptr<DeviceContexts> m_deviceContexts;
    std::unique_ptr<Drawings> m_drawings;
    std::unique_ptr<ImageLists> m_imageLists;
    std::unique_ptr<Toolbars> m_toolbars;

    // --- Crypto contexts and the runtime's generator ------------------------------------------
    CryptoProviders m_cryptoProviders;
    RuntimeRandom m_runtimeRandom;
};

}  // namespace zr::sim

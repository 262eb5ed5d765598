#include "platform/sim/Desktop.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/sim/Activation.h"
#include "platform/sim/Baton.h"
#include "platform/sim/BuiltinControls.h"
#include "platform/sim/ClassRegistry.h"
#include "platform/sim/DeviceContexts.h"
#include "platform/sim/Dialogs.h"
#include "platform/sim/Drawings.h"
#include "platform/sim/ForeignWindows.h"
#include "platform/sim/GdiObjects.h"
#include "platform/sim/Hooks.h"
#include "platform/sim/ImageLists.h"
#include "platform/sim/Integrity.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/MachineFacts.h"
#include "platform/sim/Menus.h"
#include "platform/sim/MessageBoxes.h"
#include "platform/sim/MessageRecorder.h"
#include "platform/sim/Messages.h"
#include "platform/sim/Scheduler.h"
#include "platform/sim/ScriptedUser.h"
#include "platform/sim/SeamCall.h"
#include "platform/sim/SecureDesktop.h"
#include "platform/sim/ShowStates.h"
#include "platform/sim/SystemMetrics.h"
#include "platform/sim/Threads.h"
#include "platform/sim/TimerQueue.h"
#include "platform/sim/Timers.h"
#include "platform/sim/Toolbars.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/WindowClass.h"
#include "platform/sim/WindowLifecycle.h"
#include "platform/sim/WindowPositions.h"
#include "platform/sim/WindowTree.h"

namespace zr::sim {
namespace {

std::atomic<Desktop*> g_current{nullptr};
std::atomic<std::uint64_t> g_serials{0};
// Guards installation against threads that end while a desktop comes or goes.
std::mutex g_installMutex;

}  // namespace

Desktop::Desktop() : Desktop(DesktopOptions{}) {}

Desktop::Desktop(const DesktopOptions& options)
    : m_machine(std::make_unique<Machine>(m_journal)), m_options(options), m_serial(++g_serials) {
    {
        std::lock_guard lock(g_installMutex);
        Desktop* expected = nullptr;
        if (!g_current.compare_exchange_strong(expected, this)) {
            std::fprintf(stderr, "zr::sim::Desktop: a simulated desktop is already installed\n");
            std::abort();
        }
    }
    m_baton = std::make_unique<Baton>();
    m_clock = std::make_unique<VirtualClock>();
    m_clock->SetTimeLimit(options.timeLimitMs);
    m_machine->UseClock(*m_clock);
    m_threads = std::make_unique<Threads>(m_serial, kProgramProcessId);
    m_scheduler = std::make_unique<Scheduler>(*this);
    m_classes = std::make_unique<ClassRegistry>();
    RegisterBuiltinClasses(*m_classes);
    m_tree = std::make_unique<WindowTree>();
    m_metrics = std::make_unique<SystemMetrics>(options);
    m_messages = std::make_unique<Messages>(*this);
    m_positions = std::make_unique<WindowPositions>(*this);
    m_showStates = std::make_unique<ShowStates>(*this);
    m_activation = std::make_unique<Activation>(*this);
    m_lifecycle = std::make_unique<WindowLifecycle>(*this);
    m_timers = std::make_unique<Timers>(*this);
    m_timerQueue = std::make_unique<TimerQueue>(*this);
    m_hooks = std::make_unique<Hooks>(*this);
    m_keyboard = std::make_unique<Keyboard>(*this);
    m_user = std::make_unique<ScriptedUser>(*this);
    m_messageBoxes = std::make_unique<MessageBoxes>(*this);
    m_dialogs = std::make_unique<Dialogs>(*this);
    m_menus = std::make_unique<Menus>(*this);
    m_recorder = std::make_unique<MessageRecorder>();
    m_foreignWindows = std::make_unique<ForeignWindows>(*this);
    m_integrity = std::make_unique<Integrity>(*this);
    m_secureDesktop = std::make_unique<SecureDesktop>(*this);
    m_gdiObjects = std::make_unique<GdiObjects>();
    m_deviceContexts = std::make_unique<DeviceContexts>(*m_gdiObjects);
    m_drawings = std::make_unique<Drawings>();
    m_imageLists = std::make_unique<ImageLists>();
    m_toolbars = std::make_unique<Toolbars>();
    // An ended process takes its windows with it.
    m_machine->AddTerminationListener([this](DWORD processId) {
        BatonGuard guard(*m_baton);
        m_foreignWindows->EndProcess(processId);
    });

    BatonGuard guard(*m_baton);
    // The desktop window belongs to the system; the thread that builds the desktop is the
    // program's first thread.
    Window* desktopWindow = m_tree->Find(m_tree->DesktopWindow());
    desktopWindow->windowClass = m_classes->FindSystem("#32769");
    desktopWindow->procedure = desktopWindow->windowClass->procedure;
    desktopWindow->window = m_metrics->Primary().area;
    desktopWindow->client = desktopWindow->window;
    desktopWindow->threadId = m_threads->ForeignThreadOf(kSystemProcessId).id;
    desktopWindow->processId = kSystemProcessId;
    m_threads->Current();
    if (options.defaultWindows) {
        m_foreignWindows->CreateDefaultMachine();
    }
}

Desktop::~Desktop() {
    {
        BatonGuard guard(*m_baton);
        m_scheduler->Shutdown();
    }
    m_timerQueue->Stop();
    // Threads the program left running see the shutdown in their next wait and end.
    std::vector<std::thread> programThreads;
    {
        std::lock_guard lock(m_programThreadsMutex);
        programThreads.swap(m_programThreads);
    }
    for (std::thread& thread : programThreads) {
        thread.join();
    }
    std::lock_guard lock(g_installMutex);
    g_current.store(nullptr);
}

Desktop& Desktop::Current() {
    Desktop* desktop = g_current.load();
    if (desktop == nullptr) {
        std::fprintf(stderr, "zr::sim::Desktop: no simulated desktop is installed\n");
        std::abort();
    }
    return *desktop;
}

Desktop* Desktop::TryCurrent() {
    return g_current.load();
}

void Desktop::ForInstalled(std::uint64_t serial, const std::function<void(Desktop&)>& action) {
    std::lock_guard lock(g_installMutex);
    Desktop* desktop = g_current.load();
    if (desktop != nullptr && desktop->m_serial == serial) {
        action(*desktop);
    }
}

void Desktop::OnThreadExit(DWORD threadId) {
    BatonGuard guard(*m_baton);
    m_threads->MarkExited(threadId);
}

void Desktop::StartProgramThread(std::function<void()> body) {
    std::lock_guard lock(m_programThreadsMutex);
    m_programThreads.emplace_back(std::move(body));
}

DWORD Desktop::LastError() const {
    std::lock_guard lock(m_lastErrorMutex);
    auto found = m_lastErrors.find(std::this_thread::get_id());
    return found == m_lastErrors.end() ? ERROR_SUCCESS : found->second;
}

void Desktop::SetLastError(DWORD code) {
    std::lock_guard lock(m_lastErrorMutex);
    m_lastErrors[std::this_thread::get_id()] = code;
}

void Desktop::RecordFailure(std::string text) {
    std::lock_guard lock(m_failuresMutex);
    m_failures.push_back({m_clock->Now(), std::move(text)});
}

std::vector<Failure> Desktop::Failures() const {
    std::lock_guard lock(m_failuresMutex);
    return m_failures;
}

void Desktop::JournalChange(std::string target, std::string before, std::string after) {
    const char* call = SeamCall::CurrentName();
    m_journal.Record(m_clock->Now(), *call != '\0' ? call : "(machine)", std::move(target),
                     std::move(before), std::move(after));
}

}  // namespace zr::sim
